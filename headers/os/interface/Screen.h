// The screen a window is on: its frame and colour space.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <GraphicsDefs.h>
#include <OS.h>
#include <Rect.h>

class BWindow;

class BScreen
{
public:
    BScreen(screen_id id = B_MAIN_SCREEN_ID);
    // A window that is NULL, hidden or invalid gives the main screen.
    BScreen(BWindow* window);
    ~BScreen();

    bool IsValid();
    status_t SetToNext();

    color_space ColorSpace();
    // The screen's frame, (0, 0, 1023, 767) for a 1024 x 768 screen; all zero if invalid.
    BRect Frame();
    screen_id ID();

    const color_map* ColorMap();
    uint8 IndexForColor(rgb_color color);
    uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color ColorForIndex(const uint8 index);
    uint8 InvertIndex(uint8 index);

    rgb_color DesktopColor();
    rgb_color DesktopColor(uint32 workspace);
    void SetDesktopColor(rgb_color color, bool stick = true);
    void SetDesktopColor(rgb_color color, uint32 workspace, bool stick = true);

private:
    BScreen(const BScreen&) = delete;
    BScreen& operator=(const BScreen&) = delete;

    bool fValid;
    rgb_color fDesktopColor;
};

#endif // _SCREEN_H
