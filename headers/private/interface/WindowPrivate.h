// What the kit's own classes need of a window beyond the public interface.
#ifndef _WINDOW_PRIVATE_H
#define _WINDOW_PRIVATE_H

#include <Window.h>

namespace BPrivate {

class WindowPrivate
{
public:
    // An alert is a transient, modal window of its parent: the display keeps it above the
    // parent. Call before the first Show(); NULL makes it independent again.
    static void SetModalParent(BWindow* window, BWindow* parent);
    static BWindow* ModalParent(const BWindow* window);
};

} // namespace BPrivate

#endif // _WINDOW_PRIVATE_H
