/*
 * Describes the one screen there is, passing questions of size and colour space on to the Display.
 * Validity is settled at construction: the main screen's id or a window gives a valid object, and
 * another id gives one that answers with fixed fallbacks. The desktop colour is the object's own
 * copy.
 */
#include <Screen.h>

#include <InterfaceDefs.h>
#include <Window.h>

#include "backend/Display.h"

BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id)
{
    fDesktopColor = ui_color(B_DESKTOP_COLOR);
}

BScreen::BScreen(BWindow* window) : fValid(true)
{
    // There is one screen: every window is on it.
    fDesktopColor = ui_color(B_DESKTOP_COLOR);
}

BScreen::~BScreen() {}

bool BScreen::IsValid()
{
    return fValid;
}

status_t BScreen::SetToNext()
{
    // With a single screen there is no next one to move to.
    return B_ERROR;
}

color_space BScreen::ColorSpace()
{
    if (!fValid)
        return B_NO_COLOR_SPACE;
    return BPrivate::Display::Default()->ScreenColorSpace();
}

BRect BScreen::Frame()
{
    if (!fValid)
        return BRect(0, 0, 0, 0);
    return BPrivate::Display::Default()->ScreenFrame();
}

screen_id BScreen::ID()
{
    return fValid ? B_MAIN_SCREEN_ID : screen_id{-1};
}

rgb_color BScreen::DesktopColor()
{
    return fDesktopColor;
}

rgb_color BScreen::DesktopColor(uint32 workspace)
{
    return fDesktopColor;
}

void BScreen::SetDesktopColor(rgb_color color, bool stick)
{
    fDesktopColor = color;
}

void BScreen::SetDesktopColor(rgb_color color, uint32 workspace, bool stick)
{
    fDesktopColor = color;
}
