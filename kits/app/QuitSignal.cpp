#include <QuitSignal.h>

#include <atomic>
#include <cerrno>
#include <sys/eventfd.h>
#include <unistd.h>

#include <Errors.h>

namespace BPrivate {

namespace {

// One for the life of the process: a wait may still poll it while an application goes away.
std::atomic<int> sDescriptor(-1);
std::atomic<bool> sNoted(false);
std::atomic<uint32> sCount(0);

void Drain(int descriptor)
{
    uint64 count;
    while (read(descriptor, &count, sizeof(count)) > 0) {
    }
}

void Wake(int descriptor)
{
    uint64 one = 1;
    ssize_t ignored = write(descriptor, &one, sizeof(one));
    (void)ignored;
}

} // namespace

status_t PrepareQuitSignal()
{
    int descriptor = sDescriptor.load();
    if (descriptor < 0) {
        descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (descriptor < 0)
            return B_NO_MORE_FDS;
        sDescriptor.store(descriptor);
    }
    sNoted.store(false);
    Drain(descriptor);
    return B_OK;
}

void NoteQuitSignal()
{
    // The flag comes first: a send that starts now and polls the descriptor after its check
    // is woken by the write below.
    sCount.fetch_add(1);
    sNoted.store(true);
    int descriptor = sDescriptor.load();
    if (descriptor < 0)
        return;
    int saved = errno;
    Wake(descriptor);
    errno = saved;
}

bool QuitSignalNoted()
{
    return sNoted.load();
}

uint32 QuitSignalCount()
{
    return sCount.load();
}

void ForgetQuitSignal(uint32 count)
{
    sNoted.store(false);
    int descriptor = sDescriptor.load();
    if (descriptor >= 0)
        Drain(descriptor);
    // A signal that came meanwhile asks again; its wake-up may have been drained above.
    if (sCount.load() != count) {
        sNoted.store(true);
        if (descriptor >= 0)
            Wake(descriptor);
    }
}

int QuitSignalDescriptor()
{
    return sDescriptor.load();
}

} // namespace BPrivate
