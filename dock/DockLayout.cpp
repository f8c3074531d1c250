#include "DockLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

DockLayout::DockLayout(const char* location, int32 tabCount, BRect screen)
    : fVertical(location != NULL &&
                (strcmp(location, "left") == 0 || strcmp(location, "right") == 0)),
      fAtStart(location != NULL && (strcmp(location, "top") == 0 || strcmp(location, "left") == 0)),
      fTabCount(std::max<int32>(tabCount, 0)), fScreen(screen), fShownCount(0), fHandle(0),
      fLength(0)
{
    _Fit(fVertical ? screen.Height() + 1 : screen.Width() + 1);
}

float DockLayout::_LengthFor(int32 count, float handle, bool mark)
{
    float length = 2 * kInset + count * handle + std::max<int32>(count - 1, 0) * kGap;
    if (mark)
        length += (count > 0 ? kGap : 0) + kOverflowMarkLength;
    return length;
}

void DockLayout::_Fit(float room)
{
    float full = fVertical ? kHandleHeight : kHandleLength;
    float minimum = fVertical ? kMinHandleHeight : kMinHandleLength;
    fShownCount = fTabCount;
    fHandle = full;
    if (fTabCount > 0 && _LengthFor(fTabCount, full, false) > room) {
        // Every handle a little shorter, as long as none gets shorter than the minimum.
        float gaps = std::max<int32>(fTabCount - 1, 0) * kGap;
        fHandle = std::floor((room - 2 * kInset - gaps) / fTabCount);
    }
    if (fHandle < minimum) {
        // As many handles of the minimum as fit beside the mark, sharing what is left.
        float space = room - 2 * kInset - kOverflowMarkLength;
        fShownCount = std::max<int32>(0, (int32)std::floor(space / (minimum + kGap)));
        fHandle = fShownCount > 0 ? std::floor((space - fShownCount * kGap) / fShownCount) : 0;
    }
    fLength = _LengthFor(fShownCount, fHandle, Overflows());
    // An empty dock is still a bar one can see.
    fLength = std::min(std::max(fLength, fVertical ? 2 * kHandleHeight : kHandleLength), room);
}

BRect DockLayout::WindowFrame() const
{
    float thickness = _Thickness();
    if (fVertical) {
        float top = fScreen.top + ((fScreen.Height() + 1 - fLength) / 2);
        float left = fAtStart ? fScreen.left : fScreen.right - thickness + 1;
        return BRect(left, top, left + thickness - 1, top + fLength - 1);
    }
    float left = fScreen.left + ((fScreen.Width() + 1 - fLength) / 2);
    float top = fAtStart ? fScreen.top : fScreen.bottom - thickness + 1;
    return BRect(left, top, left + fLength - 1, top + thickness - 1);
}

BRect DockLayout::HandleFrame(int32 index) const
{
    float start = kInset + index * (fHandle + kGap);
    float across = _Thickness() - 1 - kInset;
    if (fVertical)
        return BRect(kInset, start, across, start + fHandle - 1);
    return BRect(start, kInset, start + fHandle - 1, across);
}

BRect DockLayout::OverflowFrame() const
{
    float end = fLength - 1 - kInset;
    float across = _Thickness() - 1 - kInset;
    if (fVertical)
        return BRect(kInset, end - kOverflowMarkLength + 1, across, end);
    return BRect(end - kOverflowMarkLength + 1, kInset, end, across);
}
