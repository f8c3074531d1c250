// Where the dock sits on the screen and where its tab handles sit in it: a bar along the
// chosen edge, centred, as long as its handles need.
#ifndef DOCK_LAYOUT_H
#define DOCK_LAYOUT_H

#include <Rect.h>

class DockLayout
{
public:
    static constexpr float kBarThickness = 30;      // of a bar at the top or bottom
    static constexpr float kSideBarThickness = 110; // of a bar at the left or right
    static constexpr float kHandleLength = 100;     // along a horizontal bar
    static constexpr float kHandleHeight = 22;      // stacked in a vertical bar
    static constexpr float kInset = 4;              // between the bar's edge and its handles
    static constexpr float kGap = 4;                // between two handles

    // location is "top", "bottom", "left" or "right" (anything else counts as "bottom").
    DockLayout(const char* location, int32 tabCount);

    bool IsVertical() const { return fVertical; }

    // The window's frame on a screen of that frame.
    BRect WindowFrame(BRect screen) const;
    // The handle of a tab, in the window's coordinates.
    BRect HandleFrame(int32 index) const;

private:
    float _Length() const;

    bool fVertical;
    bool fAtStart; // top or left
    int32 fTabCount;
};

#endif // DOCK_LAYOUT_H
