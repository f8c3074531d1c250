/*
 * Keeps the dock's settings as variants addressed by position: a property's row in kDockProperties
 * or kTabProperties is also its place in fDockValues or in a Tab. Access by name looks the row up
 * first, and the setters store a value only after its type and the property's own limits have been
 * checked. The typed views depend on this, because they read with std::get, which throws on a
 * wrong type. A call that returns an error leaves the model unchanged.
 */
#include "DockModel.h"

#include <cstring>

// The order is shared with the index constants below and with the value list in the constructor. A
// new row has to be added in the same place there, and kDockPropertyCount raised with it; a count
// larger than the rows would leave a NULL name for FindIn to compare.
const PropertyDescription DockModel::kDockProperties[kDockPropertyCount] = {
    {"AutoHide", B_BOOL_TYPE},
    {"BackColor", B_RGB_COLOR_TYPE},
    {"HideEffectDelay", B_INT32_TYPE},
    {"AlwaysOnTop", B_BOOL_TYPE},
    {"DockLocation", B_STRING_TYPE},
    {"DrawOuterFrame", B_BOOL_TYPE},
    {"TransparentMenus", B_BOOL_TYPE},
    {"ShowToolTips", B_BOOL_TYPE},
    {"HideStandardDeskbar", B_BOOL_TYPE},
    {"UseWindowShapping", B_BOOL_TYPE},
};

// _DefaultTab lists its values in this order, and the tab index constants below follow it too.
const PropertyDescription DockModel::kTabProperties[kTabPropertyCount] = {
    {"Name", B_STRING_TYPE},           {"AutoHide", B_BOOL_TYPE},
    {"DrawCpuUsageBars", B_BOOL_TYPE}, {"DoAlphaBlendedActiveHandles", B_BOOL_TYPE},
    {"FrameColor", B_RGB_COLOR_TYPE},
};

namespace {

const char* const kLocationWords[] = {"top", "bottom", "left", "right"};

// Frame colours handed to new tabs in turn, so that neighbours can be told apart.
const rgb_color kFrameColors[] = {
    {70, 110, 180, 255}, {80, 160, 90, 255}, {200, 130, 50, 255},
    {160, 80, 160, 255}, {190, 60, 60, 255},
};

// Indices in kTabProperties.
enum
{
    kName = 0,
    kTabAutoHide = 1,
    kDrawCpuUsageBars = 2,
    kAlphaBlendedHandles = 3,
    kFrameColor = 4
};

// Indices in kDockProperties.
enum
{
    kAutoHide = 0,
    kBackColor = 1,
    kHideEffectDelay = 2,
    kAlwaysOnTop = 3,
    kDockLocation = 4,
    kDrawOuterFrame = 5,
    kTransparentMenus = 6,
    kShowToolTips = 7,
    // Index 8, "HideStandardDeskbar", has no constant because no typed view reads it; it is
    // reached by name only.
    kUseWindowShapping = 9
};

// Names must match exactly, case included. A NULL name counts as unknown, so the callers by name
// answer it with B_NAME_NOT_FOUND.
int32 FindIn(const PropertyDescription* table, int32 count, const char* name)
{
    if (name == NULL)
        return -1;
    for (int32 i = 0; i < count; i++) {
        if (strcmp(table[i].name, name) == 0)
            return i;
    }
    return -1;
}

} // namespace

// word must not be NULL, since it goes straight to strcmp.
bool DockModel::IsLocationWord(const char* word)
{
    for (const char* location : kLocationWords) {
        if (strcmp(location, word) == 0)
            return true;
    }
    return false;
}

int32 DockModel::FindDockProperty(const char* name)
{
    return FindIn(kDockProperties, kDockPropertyCount, name);
}

int32 DockModel::FindTabProperty(const char* name)
{
    return FindIn(kTabProperties, kTabPropertyCount, name);
}

// These defaults do not pass through _Check, so each is written in the exact type of its row; the
// typed views would throw on another one.
DockModel::DockModel()
    : fDockValues{
          false,                              // AutoHide
          rgb_color{216, 216, 216, 255},      // BackColor
          static_cast<int32>(1000000),        // HideEffectDelay: one second
          true,                               // AlwaysOnTop
          BString("bottom"),                  // DockLocation
          true,                               // DrawOuterFrame
          false,                              // TransparentMenus
          true,                               // ShowToolTips
          false,                              // HideStandardDeskbar
          false,                              // UseWindowShapping
      },
      fSameColor(false)
{
    for (int32 number = 1; number <= 3; number++)
        fTabs.push_back(_DefaultTab(number));
}

status_t DockModel::GetDockProperty(const char* name, PropertyValue* value) const
{
    int32 which = FindDockProperty(name);
    if (which < 0)
        return B_NAME_NOT_FOUND;
    // A NULL value is allowed and turns the call into a test of whether the name exists.
    if (value != NULL)
        *value = fDockValues[which];
    return B_OK;
}

status_t DockModel::SetDockProperty(const char* name, const PropertyValue& value)
{
    int32 which = FindDockProperty(name);
    if (which < 0)
        return B_NAME_NOT_FOUND;
    // The type has to be settled before the checks below, whose std::get would throw on another
    // type.
    status_t status = _Check(kDockProperties[which], value);
    if (status != B_OK)
        return status;
    if (which == kDockLocation && !IsLocationWord(std::get<BString>(value).String()))
        return B_BAD_VALUE;
    if (which == kHideEffectDelay) {
        int32 delay = std::get<int32>(value);
        // Both ends are accepted: 0 and 60000000 pass, -1 and 60000001 do not.
        if (delay < 0 || delay > kMaxHideDelay)
            return B_BAD_VALUE;
    }
    fDockValues[which] = value;
    return B_OK;
}

status_t DockModel::GetTabProperty(int32 index, const char* name, PropertyValue* value) const
{
    // The name is looked up before the index is tested, so a request wrong in both gets
    // B_NAME_NOT_FOUND.
    int32 which = FindTabProperty(name);
    if (which < 0)
        return B_NAME_NOT_FOUND;
    if (index < 0 || index >= CountTabs())
        return B_BAD_INDEX;
    if (value != NULL)
        *value = fTabs[index][which];
    return B_OK;
}

status_t DockModel::SetTabProperty(int32 index, const char* name, const PropertyValue& value)
{
    int32 which = FindTabProperty(name);
    if (which < 0)
        return B_NAME_NOT_FOUND;
    if (index < 0 || index >= CountTabs())
        return B_BAD_INDEX;
    status_t status = _Check(kTabProperties[which], value);
    if (status != B_OK)
        return status;
    // Length() counts bytes, not characters: a name of 1024 bytes passes and one of 1025 does not.
    // Empty names and names another tab already has are accepted; only AddTab looks for
    // duplicates.
    if (which == kName && std::get<BString>(value).Length() > kMaxNameLength)
        return B_BAD_VALUE;
    fTabs[index][which] = value;
    return B_OK;
}

status_t DockModel::AddTab(int32* index)
{
    if (CountTabs() >= kMaxTabs)
        return B_NOT_ALLOWED;
    int32 number = CountTabs() + 1;
    // After deletions "Tab <count + 1>" may still be taken; a second tab of the same name
    // would be confusing in the list.
    for (bool taken = true; taken;) {
        // With "Tab 1" and "Tab 3" left after a removal, the count suggests 3, which is taken, so
        // the new tab becomes "Tab 4" and the gap at 2 stays. After a hit the whole list is
        // searched again, since an earlier tab may hold the next number. The search ends because
        // the list holds a limited number of names.
        taken = false;
        BString name;
        name << "Tab " << number;
        for (const Tab& tab : fTabs) {
            if (std::get<BString>(tab[kName]) == name) {
                taken = true;
                number++;
                break;
            }
        }
    }
    fTabs.push_back(_DefaultTab(number));
    if (index != NULL)
        *index = CountTabs() - 1;
    return B_OK;
}

status_t DockModel::RemoveTab(int32 index)
{
    if (index < 0 || index >= CountTabs())
        return B_BAD_INDEX;
    // The tabs behind it move down, so an index a caller kept from before may now mean another
    // tab.
    fTabs.erase(fTabs.begin() + index);
    return B_OK;
}

// which must be the index of a B_BOOL_TYPE row; it is not checked here.
bool DockModel::_DockFlag(int32 which) const
{
    return std::get<bool>(fDockValues[which]);
}

bool DockModel::_TabFlag(int32 index, int32 which) const
{
    if (index < 0 || index >= CountTabs())
        return false;
    return std::get<bool>(fTabs[index][which]);
}

bool DockModel::AutoHide() const
{
    return _DockFlag(kAutoHide);
}

rgb_color DockModel::BackColor() const
{
    return std::get<rgb_color>(fDockValues[kBackColor]);
}

bigtime_t DockModel::HideEffectDelay() const
{
    // Widens the stored 32-bit count of microseconds to bigtime_t, without changing the unit.
    return std::get<int32>(fDockValues[kHideEffectDelay]);
}

BString DockModel::Location() const
{
    return std::get<BString>(fDockValues[kDockLocation]);
}

bool DockModel::AlwaysOnTop() const
{
    return _DockFlag(kAlwaysOnTop);
}

bool DockModel::DrawOuterFrame() const
{
    return _DockFlag(kDrawOuterFrame);
}

bool DockModel::TransparentMenus() const
{
    return _DockFlag(kTransparentMenus);
}

bool DockModel::ShowToolTips() const
{
    return _DockFlag(kShowToolTips);
}

bool DockModel::UseWindowShapping() const
{
    return _DockFlag(kUseWindowShapping);
}

BString DockModel::TabName(int32 index) const
{
    if (index < 0 || index >= CountTabs())
        return BString();
    return std::get<BString>(fTabs[index][kName]);
}

bool DockModel::TabAutoHide(int32 index) const
{
    return _TabFlag(index, kTabAutoHide);
}

bool DockModel::TabDrawsCpuUsageBars(int32 index) const
{
    return _TabFlag(index, kDrawCpuUsageBars);
}

bool DockModel::TabAlphaBlendedHandle(int32 index) const
{
    return _TabFlag(index, kAlphaBlendedHandles);
}

bool DockModel::AnyTabDrawsCpuUsageBars() const
{
    for (const Tab& tab : fTabs) {
        if (std::get<bool>(tab[kDrawCpuUsageBars]))
            return true;
    }
    return false;
}

rgb_color DockModel::TabFrameColor(int32 index) const
{
    // Tested before the shared colour replaces the index: without tabs there is no tab 0 to read.
    // The shared colour affects this view alone; the tabs keep their own colours, and
    // GetTabProperty still returns those.
    if (index < 0 || index >= CountTabs())
        return rgb_color{0, 0, 0, 255};
    // With one colour for all tabs, the first tab's colour is the one shown.
    if (fSameColor)
        index = 0;
    return std::get<rgb_color>(fTabs[index][kFrameColor]);
}

status_t DockModel::_Check(const PropertyDescription& description, const PropertyValue& value)
{
    // Compares types only; limits on the value itself are the setters' business.
    return TypeOfValue(value) == description.type ? B_OK : B_BAD_TYPE;
}

DockModel::Tab DockModel::_DefaultTab(int32 number) const
{
    BString name;
    name << "Tab " << number;
    const int32 colorCount = sizeof(kFrameColors) / sizeof(kFrameColors[0]);
    // number counts from 1 and must not be lower, or the colour index would be negative. Tab 1
    // gets the first colour, tab 5 the last, and tab 6 the first again, as (6 - 1) % 5 is 0.
    // Because the colour follows the number in the name, a tab added after removals may not
    // continue the sequence of its neighbours.
    return Tab{
        name,                                    // Name
        false,                                   // AutoHide
        false,                                   // DrawCpuUsageBars
        true,                                    // DoAlphaBlendedActiveHandles
        kFrameColors[(number - 1) % colorCount], // FrameColor
    };
}
