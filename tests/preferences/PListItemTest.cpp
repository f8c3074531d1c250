// The row of the tab list on its own: the name it holds and hands out.
#include <gtest/gtest.h>

#include "PListItem.h"

namespace {

TEST(PListItemTest, NameIsACopyThatSetNameReplaces)
{
    PListItem row(BString("Mail"));
    BString name = row.Name();
    EXPECT_EQ(name, BString("Mail"));
    name = "Changed";
    EXPECT_EQ(row.Name(), BString("Mail"));

    row.SetName("Web");
    EXPECT_EQ(row.Name(), BString("Web"));
    row.SetName("");
    EXPECT_EQ(row.Name(), BString(""));
    row.SetName(NULL);
    EXPECT_EQ(row.Name(), BString(""));
    EXPECT_EQ(row.OutlineLevel(), 0u);
    EXPECT_TRUE(row.IsExpanded());
}

} // namespace
