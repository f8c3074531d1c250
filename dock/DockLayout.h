// Where the dock sits on the screen and where its tab handles sit in it: a bar along the
// chosen edge, centred, as long as its handles need. When the handles do not fit the screen
// they shrink, down to a minimum; beyond that the bar shows as many as fit along the edge and
// ends in an overflow mark that stands for the tabs it does not show.
#ifndef DOCK_LAYOUT_H
#define DOCK_LAYOUT_H

#include <Rect.h>

class DockLayout
{
public:
    static constexpr float kBarThickness = 30;       // of a bar at the top or bottom
    static constexpr float kSideBarThickness = 110;  // of a bar at the left or right
    static constexpr float kHandleLength = 100;      // along a horizontal bar, with room
    static constexpr float kMinHandleLength = 48;    // still a few letters of a name
    static constexpr float kHandleHeight = 22;       // stacked in a vertical bar, with room
    static constexpr float kMinHandleHeight = 16;    // still a line of text
    static constexpr float kInset = 4;               // between the bar's edge and its handles
    static constexpr float kGap = 4;                 // between two handles
    static constexpr float kOverflowMarkLength = 16; // along the bar

    // location is "top", "bottom", "left" or "right" (anything else counts as "bottom");
    // screen is the frame of the screen the bar is on.
    DockLayout(const char* location, int32 tabCount, BRect screen);

    bool IsVertical() const { return fVertical; }

    // The window's frame on the screen.
    BRect WindowFrame() const;
    // How many handles are shown: the first ones, all of them unless the bar overflows.
    int32 CountShownHandles() const { return fShownCount; }
    // The handle of a shown tab, in the window's coordinates.
    BRect HandleFrame(int32 index) const;
    bool Overflows() const { return fShownCount < fTabCount; }
    // The overflow mark at the bar's far end, in the window's coordinates; only when the bar
    // overflows.
    BRect OverflowFrame() const;

private:
    float _Thickness() const { return fVertical ? kSideBarThickness : kBarThickness; }
    // The length of a bar holding count handles of that size, plus the overflow mark.
    static float _LengthFor(int32 count, float handle, bool mark);
    void _Fit(float room);

    bool fVertical;
    bool fAtStart; // top or left
    int32 fTabCount;
    BRect fScreen;
    int32 fShownCount;
    float fHandle; // the length (or height) of each shown handle
    float fLength; // of the bar, along its edge
};

#endif // DOCK_LAYOUT_H
