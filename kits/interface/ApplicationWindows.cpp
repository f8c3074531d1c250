// The application's windows, as BApplication tells them: the windows among the loopers of
// the window list, in creation order; and the one a second start of the application brings
// forward.
#include <Application.h>
#include <LooperPrivate.h>
#include <SingleLaunch.h>
#include <Window.h>
#include <WindowList.h>

#include <vector>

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

namespace BPrivate {

void ActivateFrontWindow()
{
    // Through the windows' registry tokens: a window may quit on its own thread meanwhile.
    std::vector<int64> tokens;
    for (int32 i = 0; i < WindowList::Count(); i++) {
        int64 token = LooperPrivate::TokenOf(WindowList::At(i));
        if (token != 0)
            tokens.push_back(token);
    }
    const bigtime_t kLockTimeout = 1000000;
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        std::shared_ptr<LooperState> state = LooperPrivate::StateOf(*token);
        if (!state || LooperPrivate::Lock(state, kLockTimeout) != B_OK)
            continue;
        BWindow* window = dynamic_cast<BWindow*>(LooperPrivate::LooperOf(*token));
        bool shown = window != NULL && !window->IsHidden();
        if (shown)
            window->Activate();
        LooperPrivate::Unlock(state);
        if (shown)
            return;
    }
}

} // namespace BPrivate
