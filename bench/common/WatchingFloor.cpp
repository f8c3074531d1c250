#include "WatchingFloor.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <BriefWatch.h>
#include <OS.h>

#include "RawBaseline.h"

namespace bench {

namespace {

const size_t kLargestRequest = 65536;

// Waits as the kit's senders and loopers do: looks for a moment, yielding the processor
// between looks, then sleeps in poll.
bool WaitAsTheKitDoes(int socket, short events)
{
    pollfd descriptor = {socket, events, 0};
    if (BPrivate::WatchBriefly([&] { return poll(&descriptor, 1, 0) > 0; }))
        return true;
    for (;;) {
        int result = poll(&descriptor, 1, -1);
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return false;
    }
}

bool SendAll(int socket, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t sent = send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            size -= sent;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitAsTheKitDoes(socket, POLLOUT))
                return false;
        } else if (sent < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// What one receive brings, waiting as the kit does: the number of bytes, 0 at the end of
// the stream, negative on failure.
ssize_t ReceiveSome(int socket, char* buffer, size_t size)
{
    for (;;) {
        if (!WaitAsTheKitDoes(socket, POLLIN))
            return -1;
        ssize_t received = recv(socket, buffer, size, MSG_DONTWAIT);
        if (received >= 0)
            return received;
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
    }
}

// Echoes what the client sends: one request when the connection is for one request (as
// the kit's listener reads one frame and answers it), else every request until the client
// hangs up. Serves one client at a time.
[[noreturn]] void Serve(int listening, WatchingFloor::Shape shape)
{
    std::vector<char> buffer(kLargestRequest);
    for (;;) {
        if (!WaitAsTheKitDoes(listening, POLLIN))
            _exit(1);
        int connection = accept4(listening, NULL, NULL, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            continue;
        for (;;) {
            ssize_t received = ReceiveSome(connection, buffer.data(), buffer.size());
            if (received <= 0 || !SendAll(connection, buffer.data(), received) ||
                shape == WatchingFloor::kNewConnection) {
                break;
            }
        }
        close(connection);
    }
}

} // namespace

// Messengers keep one connection per application (KeptLink.h).
const WatchingFloor::Shape WatchingFloor::kTransportShape = WatchingFloor::kKeptConnection;

WatchingFloor::WatchingFloor(Shape shape) : fShape(shape), fPid(-1), fConnection(-1) {}

WatchingFloor::~WatchingFloor()
{
    Stop();
}

const char* WatchingFloor::ShapeName() const
{
    return fShape == kKeptConnection ? "kept connection" : "new connection per request";
}

bool WatchingFloor::Start()
{
    sockaddr_un address;
    char pattern[] = "/tmp/bench-floor-XXXXXX";
    if (fPid > 0 || mkdtemp(pattern) == NULL)
        return false;
    fFolder = pattern;
    fPath = fFolder + "/floor.sock";
    int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0 || !FillAddress(fPath, &address) ||
        bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listening, SOMAXCONN) != 0) {
        if (listening >= 0)
            close(listening);
        Stop();
        return false;
    }
    pid_t parent = getpid();
    fPid = fork();
    if (fPid == 0) {
        // The server goes with the benchmark, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        Serve(listening, fShape);
    }
    close(listening);
    if (fPid < 0) {
        Stop();
        return false;
    }
    return true;
}

void WatchingFloor::Stop()
{
    if (fConnection >= 0)
        close(fConnection);
    fConnection = -1;
    EndServer(&fPid, &fFolder, fPath);
}

int WatchingFloor::_Connect() const
{
    sockaddr_un address;
    if (!FillAddress(fPath, &address))
        return -1;
    int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return -1;
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

double WatchingFloor::Exchange(size_t size)
{
    if (fPid <= 0 || size == 0 || size > kLargestRequest)
        return -1;
    std::vector<char> request(size, 'r');
    std::vector<char> answer(size);
    double start = Now();
    int connection = fConnection;
    if (connection < 0)
        connection = _Connect();
    if (connection < 0)
        return -1;
    bool ok = SendAll(connection, request.data(), size);
    for (size_t received = 0; ok && received < size;) {
        ssize_t part = ReceiveSome(connection, answer.data() + received, size - received);
        ok = part > 0;
        received += ok ? part : 0;
    }
    if (fShape == kKeptConnection && ok) {
        fConnection = connection;
    } else {
        close(connection);
        fConnection = -1;
    }
    double elapsed = Now() - start;
    return ok ? elapsed : -1;
}

double WatchingFloor::MedianMicroseconds(int count, size_t size)
{
    return MedianOfRuns(count, [this, size] { return Exchange(size); });
}

double WatchingFloor::TotalMicroseconds(int count, size_t size)
{
    return TotalOfRuns(count, [this, size] { return Exchange(size); });
}

double ProcessorMicroseconds(pid_t process)
{
    // Every thread's time on a processor, in nanoseconds, is the first number of its
    // schedstat; the process's own stat counts in ticks of 10 ms.
    std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == NULL)
        return -1;
    double total = 0;
    while (dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string path = tasks + "/" + entry->d_name + "/schedstat";
        FILE* file = fopen(path.c_str(), "r");
        if (file == NULL)
            continue;
        unsigned long long nanoseconds = 0;
        if (fscanf(file, "%llu", &nanoseconds) == 1)
            total += nanoseconds / 1000.0;
        fclose(file);
    }
    closedir(directory);
    return total;
}

} // namespace bench
