// The application's windows, for BApplication's quit handling and its "Window" specifier.
#ifndef _WINDOW_LIST_H
#define _WINDOW_LIST_H

#include <vector>

#include <SupportDefs.h>

class BLooper;

namespace BPrivate {

// The application's windows in creation order. A BWindow adds itself when constructed
// and removes itself when it quits. Windows are found by their looper name, which for a
// BWindow is its title. A looper leaves the list when it is deleted in any case.
class WindowList
{
public:
    static void Add(BLooper* window);
    static void Remove(BLooper* window);
    static int32 Count();
    // NULL when out of range.
    static BLooper* At(int32 index);
    static BLooper* FindByName(const char* name);
};

// The registry tokens of the application's windows in the order BApplication asks them to
// quit: the shown modal windows, newest first, then the others in creation order. Defined by
// the Interface Kit, which knows which windows are modal.
std::vector<int64> WindowTokensInQuitOrder();

} // namespace BPrivate

#endif // _WINDOW_LIST_H
