// What the dock knows: ten dock-wide properties, an ordered list of tabs with five
// properties each, and the flag that all tabs share one frame colour.
//
// Tabs are numbered from 0 without gaps: a new tab goes to the end and removing one moves
// the tabs after it down by one. The model is a plain value; whoever owns it serialises
// access to it (the dock's window thread).
#ifndef DOCK_MODEL_H
#define DOCK_MODEL_H

#include <vector>

#include "PropertyValue.h"

struct PropertyDescription
{
    const char* name;
    type_code type;
};

class DockModel
{
public:
    static constexpr int32 kDockPropertyCount = 10;
    static constexpr int32 kTabPropertyCount = 5;
    // Keeps the settings file within reason while leaving room for a dock of a thousand
    // tabs, which the preferences window's start-up is measured against.
    static constexpr int32 kMaxTabs = 4096;
    static constexpr int32 kMaxNameLength = 1024;
    // The longest hide delay the dock accepts, one minute (in microseconds); the preferences
    // window offers up to 5 s.
    static constexpr int32 kMaxHideDelay = 60000000;

    // In the order the preferences window reads them.
    static const PropertyDescription kDockProperties[kDockPropertyCount];
    static const PropertyDescription kTabProperties[kTabPropertyCount];

    // The location words that "DockLocation" accepts, exactly as written.
    static bool IsLocationWord(const char* word);

    // The index in kDockProperties / kTabProperties, or -1 for a name that is not one.
    static int32 FindDockProperty(const char* name);
    static int32 FindTabProperty(const char* name);

    // Three tabs at the bottom edge.
    DockModel();

    bool operator==(const DockModel& other) const = default;

    // B_NAME_NOT_FOUND for an unknown name.
    status_t GetDockProperty(const char* name, PropertyValue* value) const;
    // Also B_BAD_TYPE for a value of another type, B_BAD_VALUE for a value the property
    // cannot take (a location that is not one of the four words, a delay below 0 or above
    // kMaxHideDelay).
    status_t SetDockProperty(const char* name, const PropertyValue& value);

    int32 CountTabs() const { return static_cast<int32>(fTabs.size()); }
    // As the dock-wide ones, plus B_BAD_INDEX for an index outside 0 .. CountTabs() - 1.
    status_t GetTabProperty(int32 index, const char* name, PropertyValue* value) const;
    status_t SetTabProperty(int32 index, const char* name, const PropertyValue& value);

    // Appends a tab named "Tab N" (N its number counted from 1, or the next free one) and
    // returns its index. B_NOT_ALLOWED when kMaxTabs tabs exist.
    status_t AddTab(int32* index = NULL);
    // B_BAD_INDEX for an index out of range.
    status_t RemoveTab(int32 index);

    bool SameColor() const { return fSameColor; }
    void SetSameColor(bool sameColor) { fSameColor = sameColor; }

    // Typed views for the dock's window. The tab views answer false (or black, or an
    // empty name) for an index out of range.
    bool AutoHide() const;
    rgb_color BackColor() const;
    bigtime_t HideEffectDelay() const;
    BString Location() const;
    bool AlwaysOnTop() const;
    bool DrawOuterFrame() const;
    bool TransparentMenus() const;
    bool ShowToolTips() const;
    bool UseWindowShapping() const;
    BString TabName(int32 index) const;
    bool TabAutoHide(int32 index) const;
    bool TabDrawsCpuUsageBars(int32 index) const;
    bool TabAlphaBlendedHandle(int32 index) const;
    rgb_color TabFrameColor(int32 index) const;
    // Whether some tab shows the processors' load.
    bool AnyTabDrawsCpuUsageBars() const;

    // Leaves no tab at all, for loading settings tab by tab.
    void RemoveAllTabs() { fTabs.clear(); }

private:
    // kTabPropertyCount values in the order of kTabProperties.
    typedef std::vector<PropertyValue> Tab;

    static status_t _Check(const PropertyDescription& description, const PropertyValue& value);
    bool _DockFlag(int32 which) const;
    bool _TabFlag(int32 index, int32 which) const;
    Tab _DefaultTab(int32 number) const;

    std::vector<PropertyValue> fDockValues;
    std::vector<Tab> fTabs;
    bool fSameColor;
};

#endif // DOCK_MODEL_H
