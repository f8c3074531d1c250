// The application's windows, as BApplication tells them: the windows among the loopers of
// the window list, in creation order; the order in which it asks them to quit; and the one a
// second start of the application brings forward.
#include <Application.h>
#include <LooperPrivate.h>
#include <SingleLaunch.h>
#include <Window.h>
#include <WindowList.h>
#include <WindowPrivate.h>

#include <algorithm>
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

std::vector<int64> WindowTokensInQuitOrder()
{
    // A modal window keeps the windows behind it from handling anything until it is
    // answered (its Go() may be waiting on their thread), and one asked to quit answers:
    // the shown modal windows first, newest first, then the others in creation order.
    std::vector<int64> tokens = WindowPrivate::ModalWindowTokens();
    for (int32 i = 0; i < WindowList::Count(); i++) {
        int64 token = LooperPrivate::TokenOf(WindowList::At(i));
        if (token != 0 && std::find(tokens.begin(), tokens.end(), token) == tokens.end())
            tokens.push_back(token);
    }
    return tokens;
}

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
