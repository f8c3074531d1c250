/*
 * Keeps one process-wide list of loopers in the order they were added, guarded by a single mutex.
 * Each call holds the mutex only for itself, so a count or index may be out of date by the next
 * call, and a returned pointer doesn't keep its looper alive.
 */
#include <WindowList.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include <Looper.h>

namespace BPrivate {

namespace {

struct Windows
{
    std::mutex mutex;
    std::vector<BLooper*> list;
};

// Never destroyed: windows may still leave it during static destruction.
Windows& TheWindows()
{
    static Windows* sWindows = new Windows;
    return *sWindows;
}

} // namespace

void WindowList::Add(BLooper* window)
{
    if (window == NULL)
        return;
    Windows& windows = TheWindows();
    std::lock_guard<std::mutex> guard(windows.mutex);
    // Adding a looper twice keeps its first position and a single entry.
    if (std::find(windows.list.begin(), windows.list.end(), window) == windows.list.end())
        windows.list.push_back(window);
}

void WindowList::Remove(BLooper* window)
{
    Windows& windows = TheWindows();
    std::lock_guard<std::mutex> guard(windows.mutex);
    // Removing a looper that isn't listed changes nothing; later entries move down one index.
    windows.list.erase(std::remove(windows.list.begin(), windows.list.end(), window),
                       windows.list.end());
}

int32 WindowList::Count()
{
    Windows& windows = TheWindows();
    std::lock_guard<std::mutex> guard(windows.mutex);
    return static_cast<int32>(windows.list.size());
}

BLooper* WindowList::At(int32 index)
{
    Windows& windows = TheWindows();
    std::lock_guard<std::mutex> guard(windows.mutex);
    if (index < 0 || index >= static_cast<int32>(windows.list.size()))
        return NULL;
    return windows.list[index];
}

BLooper* WindowList::FindByName(const char* name)
{
    if (name == NULL)
        return NULL;
    Windows& windows = TheWindows();
    std::lock_guard<std::mutex> guard(windows.mutex);
    // With equal names, the one added first wins.
    for (BLooper* window : windows.list) {
        const char* windowName = window->Name();
        if (windowName != NULL && strcmp(windowName, name) == 0)
            return window;
    }
    return NULL;
}

} // namespace BPrivate
