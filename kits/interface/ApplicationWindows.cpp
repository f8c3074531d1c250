// The application's windows, as BApplication tells them: the windows among the loopers of
// the window list, in creation order.
#include <Application.h>
#include <Window.h>
#include <WindowList.h>

int32 BApplication::CountWindows() const
{
    int32 count = 0;
    for (int32 i = 0; i < BPrivate::WindowList::Count(); i++) {
        if (dynamic_cast<BWindow*>(BPrivate::WindowList::At(i)) != NULL)
            count++;
    }
    return count;
}

BWindow* BApplication::WindowAt(int32 index) const
{
    if (index < 0)
        return NULL;
    for (int32 i = 0; i < BPrivate::WindowList::Count(); i++) {
        BWindow* window = dynamic_cast<BWindow*>(BPrivate::WindowList::At(i));
        if (window != NULL && index-- == 0)
            return window;
    }
    return NULL;
}
