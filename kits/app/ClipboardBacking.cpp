// The store of a clipboard that lives in this process.
#include <ClipboardBacking.h>

namespace BPrivate {

ClipboardBacking::~ClipboardBacking() {}

status_t LocalClipboardBacking::Read(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(fLock);
    *data = fData;
    return B_OK;
}

status_t LocalClipboardBacking::Write(const BMessage& data)
{
    std::lock_guard<std::mutex> guard(fLock);
    fData = data;
    fCount++;
    return B_OK;
}

uint32 LocalClipboardBacking::Count()
{
    std::lock_guard<std::mutex> guard(fLock);
    return fCount;
}

} // namespace BPrivate
