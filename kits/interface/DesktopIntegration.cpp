/*
 * Holds no state of its own: what a window asks of the desktop lives with the window as a
 * DesktopRole, reached through WindowPrivate. The setters go through _Change, which copies that
 * role, alters one part of it and hands the whole back if it differs. The queries read a window's
 * role, or ask the default Display about the screen and its compositing manager.
 */
#include <DesktopIntegration.h>

#include <Window.h>
#include <WindowPrivate.h>

#include "backend/Display.h"

namespace BPrivate {

namespace {

// Changes one thing of what the window asks for and hands the whole on.
template <typename Change>
void _Change(BWindow* window, Change change)
{
    if (window == NULL)
        return;
    DesktopRole role = WindowPrivate::DesktopRoleOf(window);
    change(&role);
    // An equal role is not handed on, so repeating a setting stops here.
    if (role == WindowPrivate::DesktopRoleOf(window))
        return;
    WindowPrivate::SetDesktopRole(window, role);
}

} // namespace

void DesktopIntegration::SetRole(BWindow* window, window_role role)
{
    _Change(window, [role](DesktopRole* wanted) { wanted->role = role; });
}

void DesktopIntegration::SetAbove(BWindow* window, bool above)
{
    _Change(window, [above](DesktopRole* wanted) { wanted->above = above; });
}

void DesktopIntegration::SetStrut(BWindow* window, const WindowStrut& strut)
{
    // Capturing by reference is enough, since _Change calls the function before it returns.
    _Change(window, [&strut](DesktopRole* wanted) { wanted->strut = strut; });
}

void DesktopIntegration::SetShape(BWindow* window, const std::vector<BRect>& rectangles)
{
    _Change(window, [&rectangles](DesktopRole* wanted) {
        wanted->shaped = true;
        wanted->shape = rectangles;
    });
}

void DesktopIntegration::ClearShape(BWindow* window)
{
    // Clears the flag as well as the rectangles: an empty list given to SetShape() still counts as
    // a shape.
    _Change(window, [](DesktopRole* wanted) {
        wanted->shaped = false;
        wanted->shape.clear();
    });
}

status_t DesktopIntegration::SetTranslucent(BWindow* window, bool translucent)
{
    // Checked here because _Change would return silently and the caller would get B_OK.
    if (window == NULL)
        return B_BAD_VALUE;
    // Turning translucency off needs no support from the display.
    if (translucent && !Display::Default()->SupportsTranslucency())
        return B_UNSUPPORTED;
    _Change(window, [translucent](DesktopRole* wanted) { wanted->translucent = translucent; });
    return B_OK;
}

bool DesktopIntegration::ShowsOnAScreen()
{
    return !Display::Default()->IsOffscreen();
}

bool DesktopIntegration::CompositingManagerRuns()
{
    return Display::Default()->HasCompositingManager();
}

DesktopRole DesktopIntegration::RoleOf(const BWindow* window)
{
    return window != NULL ? WindowPrivate::DesktopRoleOf(window) : DesktopRole();
}

DesktopRole DesktopIntegration::AppliedRoleOf(const BWindow* window)
{
    return window != NULL ? WindowPrivate::AppliedDesktopRoleOf(window) : DesktopRole();
}

} // namespace BPrivate
