/*
 * Works out once, in the constructor, how long the bar is and where the shown tabs start; the
 * public methods only derive frames from that, so a change of edge, tabs or screen needs a new
 * object. _Fit settles tab length, shown count and bar length, measuring with _LengthFor. _Across
 * then places tabs in window coordinates, while WindowFrame works in screen coordinates. A BRect
 * includes its last pixel, hence Width() + 1 for a length and start + length - 1 for an end.
 */
#include "DockLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

DockLayout::DockLayout(const char* location, const std::vector<bool>& collapsed, BRect screen)
    : fVertical(location != NULL &&
                (strcmp(location, "left") == 0 || strcmp(location, "right") == 0)),
      fAtStart(location != NULL && (strcmp(location, "top") == 0 || strcmp(location, "left") == 0)),
      fCollapsed(collapsed), fScreen(screen), fTabLength(0), fLength(0)
{
    _Fit(fVertical ? screen.Height() + 1 : screen.Width() + 1);
}

// A negative count becomes 0, as it would otherwise turn into a huge vector size.
DockLayout::DockLayout(const char* location, int32 tabCount, BRect screen)
    : DockLayout(location, std::vector<bool>(std::max<int32>(tabCount, 0), false), screen)
{
}

float DockLayout::_LengthOf(int32 index) const
{
    return fCollapsed[index] ? _HandleLength() : fTabLength;
}

// body is the whole length of an expanded tab, handle included. Three expanded tabs of 100 in a
// horizontal bar give 8 + 8 + 300 = 316, and the mark adds 4 + 16.
float DockLayout::_LengthFor(int32 count, float body, bool mark) const
{
    float length = 2 * kInset + std::max<int32>(count - 1, 0) * kGap;
    for (int32 index = 0; index < count; index++)
        length += fCollapsed[index] ? _HandleLength() : body;
    if (mark)
        length += (count > 0 ? kGap : 0) + kOverflowMarkLength;
    return length;
}

void DockLayout::_Fit(float room)
{
    const float full = fVertical ? kTabHeight : kTabLength;
    const float minimum = fVertical ? kMinTabHeight : kMinTabLength;
    int32 count = (int32)fCollapsed.size();
    int32 shown = count;
    fTabLength = full;
    if (_LengthFor(count, full, false) > room) {
        // Every tab that is not collapsed a little shorter, as long as none gets shorter
        // than the minimum.
        int32 expanded = (int32)std::count(fCollapsed.begin(), fCollapsed.end(), false);
        // A body of 0 leaves just insets, gaps and collapsed handles. Ten expanded tabs in a
        // horizontal room of 800: 44 are fixed, and (800 - 44) / 10 is rounded down to 75 so that
        // the sum stays within the room.
        float fixed = _LengthFor(count, 0, false);
        fTabLength = expanded > 0 ? std::floor((room - fixed) / expanded) : 0;
        if (expanded == 0 || fTabLength < minimum) {
            // As many tabs as fit beside the mark with the minimum, sharing what is left.
            shown = 0;
            // Twenty expanded tabs in 800 would get 35 each, below 48. Fourteen with the mark need
            // 752 and fifteen 804, so 14 are shown and share 720 at 51 each. The loop stops short
            // of count, because that many did not fit even without the mark.
            while (shown < count && _LengthFor(shown + 1, minimum, true) <= room)
                shown++;
            int32 shownExpanded =
                (int32)std::count(fCollapsed.begin(), fCollapsed.begin() + shown, false);
            float left = room - _LengthFor(shown, 0, true);
            fTabLength =
                shownExpanded > 0 ? std::min(full, std::floor(left / shownExpanded)) : minimum;
        }
    }

    float start = kInset;
    for (int32 index = 0; index < shown; index++) {
        fStarts.push_back(start);
        start += _LengthOf(index) + kGap;
    }
    // Overflows() compares fStarts with fCollapsed, so the loop above must have run first.
    fLength = _LengthFor(shown, fTabLength, Overflows());
    // An empty dock is still a bar one can see.
    if (count == 0)
        fLength = fVertical ? 2 * kTabHeight : kTabLength;
    fLength = std::min(fLength, room);
}

BRect DockLayout::WindowFrame() const
{
    float thickness = _Thickness();
    if (fVertical) {
        float top = fScreen.top + ((fScreen.Height() + 1 - fLength) / 2);
        float left = fAtStart ? fScreen.left : fScreen.right - thickness + 1;
        return BRect(left, top, left + thickness - 1, top + fLength - 1);
    }
    // On a screen 1024 wide starting at 0, a bar of 316 runs from 354 to 669.
    float left = fScreen.left + ((fScreen.Width() + 1 - fLength) / 2);
    float top = fAtStart ? fScreen.top : fScreen.bottom - thickness + 1;
    return BRect(left, top, left + fLength - 1, top + thickness - 1);
}

BRect DockLayout::HiddenFrame() const
{
    BRect frame = WindowFrame();
    float away = _Thickness() - kHiddenStrip;
    if (fVertical)
        frame.OffsetBy(fAtStart ? -away : away, 0);
    else
        frame.OffsetBy(0, fAtStart ? -away : away);
    return frame;
}

BPrivate::WindowStrut DockLayout::Strut() const
{
    BRect frame = WindowFrame();
    BPrivate::WindowStrut strut;
    int32 thickness = (int32)_Thickness();
    if (fVertical) {
        int32& depth = fAtStart ? strut.left : strut.right;
        depth = thickness;
        (fAtStart ? strut.leftStart : strut.rightStart) = (int32)frame.top;
        (fAtStart ? strut.leftEnd : strut.rightEnd) = (int32)frame.bottom;
    } else {
        int32& depth = fAtStart ? strut.top : strut.bottom;
        depth = thickness;
        (fAtStart ? strut.topStart : strut.bottomStart) = (int32)frame.left;
        (fAtStart ? strut.topEnd : strut.bottomEnd) = (int32)frame.right;
    }
    return strut;
}

BRect DockLayout::_Across(float start, float length) const
{
    float across = _Thickness() - 1 - kInset;
    if (fVertical)
        return BRect(kInset, start, across, start + length - 1);
    return BRect(start, kInset, start + length - 1, across);
}

BRect DockLayout::TabFrame(int32 index) const
{
    // Tabs beyond the overflow have no entry in fStarts, so the shown count is the limit here.
    if (index < 0 || index >= CountShownTabs())
        return BRect();
    return _Across(fStarts[index], _LengthOf(index));
}

BRect DockLayout::HandleFrame(int32 index) const
{
    if (index < 0 || index >= CountShownTabs())
        return BRect();
    return _Across(fStarts[index], _HandleLength());
}

BRect DockLayout::BodyFrame(int32 index) const
{
    if (index < 0 || index >= CountShownTabs() || fCollapsed[index])
        return BRect();
    // A horizontal tab of 100 starting at 4 has its handle on 4 to 11 and its body on 12 to 103.
    return _Across(fStarts[index] + _HandleLength(), fTabLength - _HandleLength());
}

bool DockLayout::IsCollapsed(int32 index) const
{
    return index >= 0 && index < (int32)fCollapsed.size() && fCollapsed[index];
}

int32 DockLayout::TabAt(BPoint where) const
{
    for (int32 index = 0; index < CountShownTabs(); index++) {
        if (TabFrame(index).Contains(where))
            return index;
    }
    return -1;
}

BRect DockLayout::OverflowFrame() const
{
    // With fourteen tabs of 51 the bar is 794 long: the last tab ends at 769 and the mark covers
    // 774 to 789.
    float end = fLength - 1 - kInset;
    return _Across(end - kOverflowMarkLength + 1, kOverflowMarkLength);
}
