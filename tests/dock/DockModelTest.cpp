/*
 * Checks the dock's model on its own, with no window: its defaults, its list of tabs and the
 * properties set and read by name. Each test builds a fresh DockModel, so no state passes between
 * tests. Changes go in through AddTab, RemoveTab and the property setters, whose status is
 * compared, and the outcome is read back through the getters or TabNames. Where a value is
 * refused, the set tests also expect the model to be unchanged.
 */
#include <gtest/gtest.h>

#include "DockModel.h"

namespace {

// Collects the names in index order, so that one comparison covers the number of tabs, their order
// and their text.
std::vector<BString> TabNames(const DockModel& model)
{
    std::vector<BString> names;
    for (int32 i = 0; i < model.CountTabs(); i++)
        names.push_back(model.TabName(i));
    return names;
}

TEST(DockModelTest, StartsWithThreeTabsAtTheBottom)
{
    DockModel model;
    EXPECT_EQ(TabNames(model), (std::vector<BString>{"Tab 1", "Tab 2", "Tab 3"}));
    EXPECT_STREQ(model.Location().String(), "bottom");
    EXPECT_TRUE(model.AlwaysOnTop());
    EXPECT_TRUE(model.DrawOuterFrame());
    EXPECT_EQ(model.BackColor(), (rgb_color{216, 216, 216, 255}));
    EXPECT_FALSE(model.SameColor());
    // Walks the model's own property tables, so a property listed there but not readable, or read
    // back as a different type than declared, fails here.
    for (const PropertyDescription& property : DockModel::kDockProperties) {
        PropertyValue value;
        ASSERT_EQ(model.GetDockProperty(property.name, &value), B_OK);
        EXPECT_EQ(TypeOfValue(value), property.type) << property.name;
    }
    for (const PropertyDescription& property : DockModel::kTabProperties) {
        PropertyValue value;
        ASSERT_EQ(model.GetTabProperty(2, property.name, &value), B_OK);
        EXPECT_EQ(TypeOfValue(value), property.type) << property.name;
    }
}

TEST(DockModelTest, TabsStayNumberedWithoutGaps)
{
    DockModel model;
    int32 index = -1;
    ASSERT_EQ(model.AddTab(&index), B_OK);
    EXPECT_EQ(index, 3);
    // Names travel with their tabs: "Tab 1, Mail, Tab 3, Tab 4" loses index 0 and the rest move
    // down one index without being renamed.
    ASSERT_EQ(model.SetTabProperty(1, "Name", BString("Mail")), B_OK);
    ASSERT_EQ(model.RemoveTab(0), B_OK);
    EXPECT_EQ(TabNames(model), (std::vector<BString>{"Mail", "Tab 3", "Tab 4"}));
    // The obvious name "Tab 4" is taken, so the new tab gets the next free one.
    ASSERT_EQ(model.AddTab(&index), B_OK);
    EXPECT_EQ(index, 3);
    EXPECT_STREQ(model.TabName(3).String(), "Tab 5");

    // Four tabs occupy indices 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(model.RemoveTab(4), B_BAD_INDEX);
    EXPECT_EQ(model.RemoveTab(-1), B_BAD_INDEX);
    // Removing the last tab keeps the index valid until none is left. The emptied model still
    // takes tabs, and naming begins at "Tab 1" again.
    while (model.CountTabs() > 0)
        ASSERT_EQ(model.RemoveTab(model.CountTabs() - 1), B_OK);
    ASSERT_EQ(model.AddTab(&index), B_OK);
    EXPECT_EQ(index, 0);
    EXPECT_STREQ(model.TabName(0).String(), "Tab 1");
}

TEST(DockModelTest, RefusesTabsBeyondTheLimit)
{
    DockModel model;
    while (model.CountTabs() < DockModel::kMaxTabs)
        ASSERT_EQ(model.AddTab(), B_OK);
    // The refused tab must not be counted either, which the next check confirms.
    EXPECT_EQ(model.AddTab(), B_NOT_ALLOWED);
    EXPECT_EQ(model.CountTabs(), DockModel::kMaxTabs);
}

struct SetCase
{
    const char* name;
    PropertyValue value;
    status_t expected;
};

TEST(DockModelTest, SetChecksNameTypeAndValue)
{
    // The delay's range includes both ends, 0 and kMaxHideDelay. Property names and locations are
    // case-sensitive, and a tab's property such as "Name" is unknown to the dock. A value of the
    // wrong type gives B_BAD_TYPE, even where its number would be in range.
    const SetCase cases[] = {
        {"AutoHide", true, B_OK},
        {"HideEffectDelay", static_cast<int32>(5000000), B_OK},
        {"HideEffectDelay", static_cast<int32>(0), B_OK},
        {"HideEffectDelay", DockModel::kMaxHideDelay, B_OK},
        {"HideEffectDelay", static_cast<int32>(DockModel::kMaxHideDelay + 1), B_BAD_VALUE},
        {"HideEffectDelay", static_cast<int32>(INT32_MAX), B_BAD_VALUE},
        {"HideEffectDelay", static_cast<int32>(-1), B_BAD_VALUE},
        {"HideEffectDelay", true, B_BAD_TYPE},
        {"DockLocation", BString("left"), B_OK},
        {"DockLocation", BString("Left"), B_BAD_VALUE},
        {"DockLocation", BString("middle"), B_BAD_VALUE},
        {"DockLocation", static_cast<int32>(1), B_BAD_TYPE},
        {"BackColor", rgb_color{1, 2, 3, 4}, B_OK},
        {"BackColor", static_cast<int32>(0x01020304), B_BAD_TYPE},
        {"Name", BString("x"), B_NAME_NOT_FOUND},
        {"autohide", true, B_NAME_NOT_FOUND},
    };
    for (const SetCase& test : cases) {
        DockModel model;
        // Copied before the set, so that a refused value can be shown to have changed nothing in
        // the model.
        DockModel before = model;
        EXPECT_EQ(model.SetDockProperty(test.name, test.value), test.expected) << test.name;
        PropertyValue value;
        if (test.expected == B_OK) {
            ASSERT_EQ(model.GetDockProperty(test.name, &value), B_OK);
            EXPECT_EQ(value, test.value) << test.name;
        } else {
            EXPECT_EQ(model, before) << test.name;
        }
    }
}

TEST(DockModelTest, NamesUpToTheLongestAreTaken)
{
    const struct
    {
        int32 length;
        status_t expected;
    } cases[] = {
        {0, B_OK},
        {DockModel::kMaxNameLength - 1, B_OK},
        {DockModel::kMaxNameLength, B_OK},
        {DockModel::kMaxNameLength + 1, B_BAD_VALUE},
        {4 * DockModel::kMaxNameLength, B_BAD_VALUE},
    };
    // An empty name and one of exactly kMaxNameLength are taken. One character more is refused
    // whole, not cut short, so tab 1 keeps its default "Tab 2".
    for (const auto& test : cases) {
        DockModel model;
        BString name;
        name.SetTo('n', test.length);
        EXPECT_EQ(model.SetTabProperty(1, "Name", name), test.expected) << test.length;
        EXPECT_EQ(model.TabName(1), test.expected == B_OK ? name : BString("Tab 2")) << test.length;
    }
}

TEST(DockModelTest, TabPropertiesAreCheckedAndKeptPerTab)
{
    DockModel model;
    EXPECT_EQ(model.SetTabProperty(1, "FrameColor", rgb_color{9, 8, 7, 255}), B_OK);
    EXPECT_EQ(model.SetTabProperty(1, "Name", BString("")), B_OK);
    EXPECT_EQ(model.SetTabProperty(3, "Name", BString("x")), B_BAD_INDEX);
    EXPECT_EQ(model.SetTabProperty(0, "Name", true), B_BAD_TYPE);
    EXPECT_EQ(model.SetTabProperty(0, "DockLocation", BString("top")), B_NAME_NOT_FOUND);
    EXPECT_EQ(model.SetTabProperty(0, "Name", BString(std::string(2000, 'x').c_str())),
              B_BAD_VALUE);
    // The bad index has to be reported without writing through the null value pointer.
    EXPECT_EQ(model.GetTabProperty(-1, "Name", NULL), B_BAD_INDEX);

    EXPECT_EQ(model.TabFrameColor(1), (rgb_color{9, 8, 7, 255}));
    EXPECT_STREQ(model.TabName(1).String(), "");
    EXPECT_STREQ(model.TabName(0).String(), "Tab 1");
    // The colours must differ first, or their being equal after SetSameColor would prove nothing.
    EXPECT_NE(model.TabFrameColor(0), model.TabFrameColor(1));
    model.SetSameColor(true);
    EXPECT_EQ(model.TabFrameColor(1), model.TabFrameColor(0));
}

} // namespace
