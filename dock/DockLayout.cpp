#include "DockLayout.h"

#include <algorithm>
#include <cstring>

DockLayout::DockLayout(const char* location, int32 tabCount)
    : fVertical(location != NULL &&
                (strcmp(location, "left") == 0 || strcmp(location, "right") == 0)),
      fAtStart(location != NULL && (strcmp(location, "top") == 0 || strcmp(location, "left") == 0)),
      fTabCount(std::max<int32>(tabCount, 0))
{
}

float DockLayout::_Length() const
{
    float handle = fVertical ? kHandleHeight : kHandleLength;
    float length = 2 * kInset + fTabCount * handle + std::max<int32>(fTabCount - 1, 0) * kGap;
    // An empty dock is still a bar one can see.
    return std::max(length, fVertical ? 2 * kHandleHeight : kHandleLength);
}

BRect DockLayout::WindowFrame(BRect screen) const
{
    float length = std::min(_Length(), fVertical ? screen.Height() + 1 : screen.Width() + 1);
    float thickness = fVertical ? kSideBarThickness : kBarThickness;
    if (fVertical) {
        float top = screen.top + ((screen.Height() + 1 - length) / 2);
        float left = fAtStart ? screen.left : screen.right - thickness + 1;
        return BRect(left, top, left + thickness - 1, top + length - 1);
    }
    float left = screen.left + ((screen.Width() + 1 - length) / 2);
    float top = fAtStart ? screen.top : screen.bottom - thickness + 1;
    return BRect(left, top, left + length - 1, top + thickness - 1);
}

BRect DockLayout::HandleFrame(int32 index) const
{
    if (fVertical) {
        float top = kInset + index * (kHandleHeight + kGap);
        return BRect(kInset, top, kSideBarThickness - 1 - kInset, top + kHandleHeight - 1);
    }
    float left = kInset + index * (kHandleLength + kGap);
    return BRect(left, kInset, left + kHandleLength - 1, kBarThickness - 1 - kInset);
}
