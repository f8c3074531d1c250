/*
 * Checks BList with items that read as letters: ListOf turns a string into a list, Letters turns a
 * list back into a string, and expected contents are written as plain words. A '0' stands for a
 * NULL item in both directions. Changes run from one table, each on a fresh list, while lookup,
 * sorting, iteration and copying have tests of their own. The items point into static or local
 * arrays, so nothing here frees them.
 */
#include <List.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Items are pointers into this text, so that a list reads back as the letters it holds.
char kLetters[] = "abcdefgh";

// The same letter gives the same address each time, which the lookups by item depend on, since a
// list can only compare the pointers. The letter has to be one from the text: for 'z', strchr
// gives NULL, which would read back as '0'.
void* Letter(char c)
{
    return strchr(kLetters, c);
}

// Goes by CountItems and ItemAt, so a wrong count shows up as well as a wrong order. A list of a,
// NULL and c gives "a0c".
std::string Letters(const BList& list)
{
    std::string letters;
    for (int32 i = 0; i < list.CountItems(); i++) {
        void* item = list.ItemAt(i);
        letters += item != NULL ? *static_cast<char*>(item) : '0';
    }
    return letters;
}

// Takes letters from a to h and '0'; "ab0" gives pointers to a and b and then NULL.
BList ListOf(const char* letters)
{
    BList list;
    for (const char* c = letters; *c != '\0'; c++)
        list.AddItem(*c == '0' ? NULL : Letter(*c));
    return list;
}

int CompareLetters(const void* a, const void* b)
{
    // The list hands over pointers to its slots.
    char first = **static_cast<char* const*>(a);
    char second = **static_cast<char* const*>(b);
    // The sign gives the order: 'b' against 'd' is -2, so b goes first. Equal letters give 0 even
    // where the items are different pointers.
    return first - second;
}

} // namespace

// Every change, on the list "abcd": what it answers and what the list holds after it.
TEST(ListTest, ChangesInEveryForm)
{
    struct Case
    {
        const char* name;
        // The int32 casts in the table choose the RemoveItem that takes an index over the one that
        // takes an item. That form returns the item, so the cases compare it to get a bool.
        std::function<bool(BList&)> change;
        bool result;
        // MoveItem counts the target place after the item is taken out: moving 0 to 2 in "abcd"
        // leaves "bcd" and then gives "bcad". RemoveItems cuts a count that is too large, so (2,
        // 9) removes c and d, but it refuses a start at the end. A list added to itself at 2 puts
        // its whole old content between b and c, giving "ababcdcd".
        const char* after;
    } cases[] = {
        {"AddItem", [](BList& l) { return l.AddItem(Letter('e')); }, true, "abcde"},
        {"AddItem NULL", [](BList& l) { return l.AddItem(NULL); }, true, "abcd0"},
        {"AddItem at 0", [](BList& l) { return l.AddItem(Letter('e'), 0); }, true, "eabcd"},
        {"AddItem at 2", [](BList& l) { return l.AddItem(Letter('e'), 2); }, true, "abecd"},
        {"AddItem at the end", [](BList& l) { return l.AddItem(Letter('e'), 4); }, true, "abcde"},
        {"AddItem past the end", [](BList& l) { return l.AddItem(Letter('e'), 5); }, false, "abcd"},
        {"AddItem before 0", [](BList& l) { return l.AddItem(Letter('e'), -1); }, false, "abcd"},
        {"AddList",
         [](BList& l) {
             // This list is gone before the result is read, so AddList has to copy the pointers.
             BList more = ListOf("ef");
             return l.AddList(&more);
         },
         true, "abcdef"},
        {"AddList at 1",
         [](BList& l) {
             BList more = ListOf("ef");
             return l.AddList(&more, 1);
         },
         true, "aefbcd"},
        {"AddList past the end",
         [](BList& l) {
             // The place is beyond the end, so the whole list is refused and none of it is
             // appended.
             BList more = ListOf("ef");
             return l.AddList(&more, 9);
         },
         false, "abcd"},
        {"AddList NULL", [](BList& l) { return l.AddList(NULL); }, false, "abcd"},
        {"AddList itself", [](BList& l) { return l.AddList(&l, 2); }, true, "ababcdcd"},
        {"RemoveItem item", [](BList& l) { return l.RemoveItem(Letter('c')); }, true, "abd"},
        {"RemoveItem missing item", [](BList& l) { return l.RemoveItem(Letter('h')); }, false,
         "abcd"},
        {"RemoveItem index", [](BList& l) { return l.RemoveItem(int32(1)) == Letter('b'); }, true,
         "acd"},
        {"RemoveItem past the end", [](BList& l) { return l.RemoveItem(int32(4)) != NULL; }, false,
         "abcd"},
        {"RemoveItem before 0", [](BList& l) { return l.RemoveItem(int32(-1)) != NULL; }, false,
         "abcd"},
        {"RemoveItems", [](BList& l) { return l.RemoveItems(1, 2); }, true, "ad"},
        {"RemoveItems more than there are", [](BList& l) { return l.RemoveItems(2, 9); }, true,
         "ab"},
        {"RemoveItems none", [](BList& l) { return l.RemoveItems(1, 0); }, true, "abcd"},
        {"RemoveItems a negative count", [](BList& l) { return l.RemoveItems(1, -1); }, false,
         "abcd"},
        {"RemoveItems past the end", [](BList& l) { return l.RemoveItems(4, 1); }, false, "abcd"},
        {"ReplaceItem", [](BList& l) { return l.ReplaceItem(3, Letter('h')); }, true, "abch"},
        {"ReplaceItem past the end", [](BList& l) { return l.ReplaceItem(4, Letter('h')); }, false,
         "abcd"},
        {"SwapItems", [](BList& l) { return l.SwapItems(0, 3); }, true, "dbca"},
        {"SwapItems with itself", [](BList& l) { return l.SwapItems(2, 2); }, true, "abcd"},
        {"SwapItems past the end", [](BList& l) { return l.SwapItems(0, 4); }, false, "abcd"},
        {"MoveItem forwards", [](BList& l) { return l.MoveItem(0, 2); }, true, "bcad"},
        {"MoveItem backwards", [](BList& l) { return l.MoveItem(3, 1); }, true, "adbc"},
        {"MoveItem to the end", [](BList& l) { return l.MoveItem(1, 3); }, true, "acdb"},
        {"MoveItem past the end", [](BList& l) { return l.MoveItem(1, 4); }, false, "abcd"},
        {"MakeEmpty",
         [](BList& l) {
             // MakeEmpty itself answers nothing, so IsEmpty supplies the result.
             l.MakeEmpty();
             return l.IsEmpty();
         },
         true, ""},
    };
    for (const Case& testCase : cases) {
        // A new list for each case keeps the places in the table relative to "abcd".
        BList list = ListOf("abcd");
        EXPECT_EQ(testCase.result, testCase.change(list)) << testCase.name;
        EXPECT_EQ(testCase.after, Letters(list)) << testCase.name;
    }
}

TEST(ListTest, LookingUpItems)
{
    // The first and last slots hold the same pointer, so IndexOf has two candidates for a and must
    // give the lower one, 0.
    BList list = ListOf("abca");
    EXPECT_EQ(4, list.CountItems());
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(Letter('a'), list.FirstItem());
    EXPECT_EQ(Letter('a'), list.LastItem());
    EXPECT_EQ(Letter('b'), list.ItemAt(1));
    // ItemAtFast does not check its index, so it is only asked for one inside the list. ItemAt
    // answers NULL outside it.
    EXPECT_EQ(Letter('c'), list.ItemAtFast(2));
    EXPECT_EQ(NULL, list.ItemAt(4));
    EXPECT_EQ(NULL, list.ItemAt(-1));
    EXPECT_EQ(0, list.IndexOf(Letter('a')));
    EXPECT_EQ(2, list.IndexOf(Letter('c')));
    EXPECT_EQ(-1, list.IndexOf(Letter('h')));
    EXPECT_TRUE(list.HasItem(Letter('b')));
    EXPECT_FALSE(list.HasItem(Letter('h')));
    void** items = static_cast<void**>(list.Items());
    EXPECT_EQ(Letter('b'), items[1]);
    EXPECT_EQ(Letter('a'), items[3]);

    BList empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(NULL, empty.FirstItem());
    EXPECT_EQ(NULL, empty.LastItem());
}

TEST(ListTest, SortingGivesTheComparisonTheSlotsAndKeepsEqualItemsInOrder)
{
    // Distinct items, two of them with the same letter.
    char keys[] = "dbcab";
    BList list;
    for (int32 i = 0; i < 5; i++)
        list.AddItem(&keys[i]);
    list.SortItems(CompareLetters);
    EXPECT_EQ("abbcd", Letters(list));
    // Both of these items read as b, so the letters alone cannot show their order. The addresses
    // do: keys[1] was added before keys[4] and stays before it.
    EXPECT_EQ(&keys[1], list.ItemAt(1));
    EXPECT_EQ(&keys[4], list.ItemAt(2));
    // Without a comparison the list is left as it is.
    list.SortItems(NULL);
    EXPECT_EQ("abbcd", Letters(list));
}

TEST(ListTest, DoForEachStopsWhenTheFunctionSaysSo)
{
    BList list = ListOf("abcd");
    // The function passed here takes only the item and cannot capture, so it needs a static to
    // write to. The static is cleared because it would keep its letters if the test ran again in
    // the same process.
    static std::string seen;
    seen.clear();
    list.DoForEach([](void* item) {
        seen += *static_cast<char*>(item);
        // True ends the walk: a and b are seen, c and d are not.
        return *static_cast<char*>(item) == 'b';
    });
    EXPECT_EQ("ab", seen);

    std::string collected;
    // This form hands the extra argument to each call, so a local string will do. Returning false
    // carries the walk to the end.
    list.DoForEach(
        [](void* item, void* argument) {
            *static_cast<std::string*>(argument) += *static_cast<char*>(item);
            return false;
        },
        &collected);
    EXPECT_EQ("abcd", collected);
}

TEST(ListTest, CopiesAreIndependentAndCompareByTheirItems)
{
    BList original = ListOf("abc");
    // The copy holds the same pointers in its own slots, so the two compare equal until one of
    // them changes.
    BList copy(original);
    EXPECT_TRUE(copy == original);
    copy.RemoveItem(int32(0));
    EXPECT_EQ("abc", Letters(original));
    EXPECT_EQ("bc", Letters(copy));
    EXPECT_TRUE(copy != original);
    BList assigned;
    assigned = original;
    EXPECT_EQ("abc", Letters(assigned));
}
