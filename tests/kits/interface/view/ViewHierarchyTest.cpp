// The view tree: order of children, lookup by name, attachment hooks, and how children
// follow their parent's resizing; and a view's own state: colours, flags, pen and font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <View.h>
#include <Window.h>

namespace {

// A namespace-scope initializer runs before main(), so the variable is set before any test body
// makes a window. The last argument, 1, replaces a value that the environment already has.
const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

// One list for every RecordingView, so the order of entries is the order of calls across views. A
// test clears it just before the step it checks, which keeps out whatever building the tree
// recorded.
std::vector<std::string> sEvents;

class RecordingView : public BView
{
public:
    // B_FRAME_EVENTS is on by default because a view is told of its resizing through
    // FrameResized() only when it has that flag.
    RecordingView(const char* name, BRect frame = BRect(0, 0, 9, 9),
                  uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_FRAME_EVENTS)
        : BView(frame, name, mode, flags)
    {
    }

    void AttachedToWindow() override { sEvents.push_back(std::string("attached ") + Name()); }
    void AllAttached() override { sEvents.push_back(std::string("all attached ") + Name()); }
    void DetachedFromWindow() override { sEvents.push_back(std::string("detached ") + Name()); }
    void FrameResized(float width, float height) override
    {
        sEvents.push_back(std::string("resized ") + Name());
    }
};

// Walks the children by index, so a comparison checks CountChildren() and ChildAt() together. Each
// child needs a name, as a std::string cannot be made from NULL.
std::vector<std::string> ChildNames(const BView* view)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < view->CountChildren(); i++)
        names.push_back(view->ChildAt(i)->Name());
    return names;
}

// The parent is on the stack and in no window. It deletes the children it still has when it goes
// out of scope, so they come from the heap, and the test deletes only those it has removed.
TEST(ViewHierarchy, ChildrenKeepTheOrderOfAdding)
{
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    BView* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
    BView* b = new BView(BRect(0, 0, 9, 9), "b", B_FOLLOW_NONE, 0);
    BView* c = new BView(BRect(0, 0, 9, 9), "c", B_FOLLOW_NONE, 0);
    BView* d = new BView(BRect(0, 0, 9, 9), "d", B_FOLLOW_NONE, 0);
    // The list grows as a; a b; a c b; d a c b. The second argument names the sibling that the new
    // child goes in front of, and without it the child goes last.
    parent.AddChild(a);
    parent.AddChild(b);
    parent.AddChild(c, b); // before b
    parent.AddChild(d, a); // before the first
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_EQ(parent.CountChildren(), 4);
    // Valid indexes are 0 to 3; one step past either end gives NULL.
    EXPECT_EQ(parent.ChildAt(4), nullptr);
    EXPECT_EQ(parent.ChildAt(-1), nullptr);
    EXPECT_EQ(a->NextSibling(), c);
    EXPECT_EQ(a->PreviousSibling(), d);
    EXPECT_EQ(d->PreviousSibling(), nullptr);
    EXPECT_EQ(b->NextSibling(), nullptr);
    EXPECT_EQ(c->Parent(), &parent);

    // A view with a parent cannot be added again.
    BView other(BRect(0, 0, 9, 9), "other", B_FOLLOW_NONE, 0);
    // The refused call must leave both lists alone: a view listed by two parents would be deleted
    // twice.
    other.AddChild(a);
    EXPECT_EQ(other.CountChildren(), 0);
    EXPECT_EQ(a->Parent(), &parent);

    EXPECT_TRUE(parent.RemoveChild(c));
    EXPECT_FALSE(parent.RemoveChild(c));
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::string>{"d", "a", "b"}));
    // Removing a child gives it back to the caller, and the parent's destructor no longer reaches
    // it.
    delete c;
    EXPECT_TRUE(b->RemoveSelf());
    delete b;
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::string>{"d", "a"}));
}

// Two views are called "target": one three levels down inside box, the other directly in the
// window but after box. Depth first, the search goes box, inner, deep and stops there; a search
// level by level would find the other one first.
TEST(ViewHierarchy, FindViewSearchesEveryLevelDepthFirst)
{
    BWindow* window = new BWindow(BRect(0, 0, 99, 99), "find", B_TITLED_WINDOW, 0);
    BView* box = new BView(BRect(0, 0, 50, 50), "box", B_FOLLOW_NONE, 0);
    BView* inner = new BView(BRect(0, 0, 20, 20), "inner", B_FOLLOW_NONE, 0);
    BView* deep = new BView(BRect(0, 0, 5, 5), "target", B_FOLLOW_NONE, 0);
    BView* later = new BView(BRect(60, 0, 70, 10), "target", B_FOLLOW_NONE, 0);
    inner->AddChild(deep);
    box->AddChild(inner);
    window->AddChild(box);
    window->AddChild(later);
    EXPECT_EQ(window->FindView("target"), deep);
    EXPECT_EQ(window->FindView("inner"), inner);
    EXPECT_EQ(window->FindView("missing"), nullptr);
    EXPECT_EQ(window->FindView((const char*)NULL), nullptr);
    // A search that starts at a view covers what is below that view, so box finds its own
    // descendant.
    EXPECT_EQ(box->FindView("target"), deep);
    // Only direct children count: box and later, though four views are in the window.
    EXPECT_EQ(window->CountChildren(), 2);
    EXPECT_EQ(window->ChildAt(1), later);
    EXPECT_EQ(box->Parent(), nullptr); // top-level views have no parent to speak of
    EXPECT_EQ(deep->Window(), window);
    // The window was never shown, so the thread that made it still holds its lock, which Quit()
    // needs. Quit() deletes the window together with its views.
    window->Quit();
}

// The tree is built first and joins the window in one call. AttachedToWindow() then runs on the
// way down and AllAttached() on the way back up, so a view in AllAttached() can rely on everything
// below it being attached.
TEST(ViewHierarchy, AttachingCallsParentsBeforeChildrenAndAllAttachedAfter)
{
    BWindow* window = new BWindow(BRect(0, 0, 99, 99), "hooks", B_TITLED_WINDOW, 0);
    RecordingView* parent = new RecordingView("parent", BRect(0, 0, 50, 50));
    RecordingView* child = new RecordingView("child");
    RecordingView* grandchild = new RecordingView("grandchild");
    child->AddChild(grandchild);
    parent->AddChild(child);
    sEvents.clear();
    window->AddChild(parent);
    EXPECT_EQ(sEvents, (std::vector<std::string>{"attached parent", "attached child",
                                                 "attached grandchild", "all attached grandchild",
                                                 "all attached child", "all attached parent"}));
    EXPECT_EQ(grandchild->Window(), window);
    EXPECT_EQ(grandchild->Looper(), window);

    sEvents.clear();
    EXPECT_TRUE(window->RemoveChild(parent));
    EXPECT_EQ(sEvents, (std::vector<std::string>{"detached parent", "detached child",
                                                 "detached grandchild"}));
    EXPECT_EQ(grandchild->Window(), nullptr);
    // The window gave the tree back when it was removed, so Quit() will not delete it. Deleting
    // the parent takes child and grandchild along.
    delete parent;
    window->Quit();
}

TEST(ViewHierarchy, ChildrenFollowTheirParentsResizingModes)
{
    // The parent grows by 40 across and 20 down. An edge that follows right or bottom moves by the
    // full amount: left 10 becomes 50, bottom 29 becomes 49. A centred child moves by half, from
    // (10, 10) to (30, 20), and keeps its size. Following both sides moves only the far edge,
    // which stretches the child.
    struct
    {
        uint32 mode;
        BRect expected;
    } cases[] = {
        {B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
        {B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
        {B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(50, 10, 69, 29)},
        {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, BRect(10, 30, 69, 49)},
        {B_FOLLOW_ALL, BRect(10, 10, 69, 49)},
        {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 49, 39)},
        {B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 49)},
    };
    for (const auto& entry : cases) {
        // A new parent for each row, so that no row starts from the size left by the one before.
        BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
        BView* child = new BView(BRect(10, 10, 29, 29), "child", entry.mode, 0);
        parent.AddChild(child);
        parent.ResizeBy(40, 20);
        EXPECT_EQ(child->Frame(), entry.expected) << std::hex << entry.mode;
    }
}

TEST(ViewHierarchy, FrameAndBoundsAndConversions)
{
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    BView* child = new BView(BRect(10.7, 20.2, 30.9, 40), "child", B_FOLLOW_NONE, 0);
    parent.AddChild(child);
    // Fractional coordinates are rounded down.
    EXPECT_EQ(child->Frame(), BRect(10, 20, 30, 40));
    // Bounds are in the view's own coordinates and start at (0, 0) until it scrolls; 30 - 10 gives
    // the width 20. Converting to the parent adds the frame's corner: (1, 1) becomes (11, 21).
    EXPECT_EQ(child->Bounds(), BRect(0, 0, 20, 20));
    EXPECT_EQ(child->ConvertToParent(BPoint(1, 1)), BPoint(11, 21));
    EXPECT_EQ(child->ConvertFromParent(BPoint(11, 21)), BPoint(1, 1));
    // Scrolling moves the origin of the bounds and leaves the frame in place. Conversion has to
    // subtract that origin: 5 - 5 + 10 gives 10, and 6 - 6 + 20 gives 20.
    child->ScrollTo(5, 6);
    EXPECT_EQ(child->Bounds(), BRect(5, 6, 25, 26));
    EXPECT_EQ(child->Frame(), BRect(10, 20, 30, 40));
    EXPECT_EQ(child->ConvertToParent(BPoint(5, 6)), BPoint(10, 20));
    child->MoveTo(0, 0);
    child->ResizeTo(4, 5);
    EXPECT_EQ(child->Frame(), BRect(0, 0, 4, 5));
    // From (0, 0, 4, 5), the move gives (1, 2, 5, 7), and the resize then shifts only the right
    // and bottom edges.
    child->MoveBy(1, 2);
    child->ResizeBy(1, 1);
    EXPECT_EQ(child->Frame(), BRect(1, 2, 6, 8));
    // Hide() calls add up: after two of them, one Show() is not enough.
    child->Hide();
    child->Hide();
    child->Show();
    EXPECT_TRUE(child->IsHidden());
    child->Show();
    EXPECT_FALSE(child->IsHidden());
}

TEST(ViewHierarchy, DefaultColoursAndFlags)
{
    BView view(BRect(0, 0, 9, 9), "view", B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
    EXPECT_EQ(view.ViewColor(), make_color(255, 255, 255));
    EXPECT_EQ(view.HighColor(), make_color(0, 0, 0));
    EXPECT_EQ(view.LowColor(), make_color(255, 255, 255));
    EXPECT_EQ(view.Flags(), B_WILL_DRAW | B_NAVIGABLE);
    EXPECT_EQ(view.ResizingMode(), B_FOLLOW_ALL);
    // The new flags replace the old ones whole, so B_NAVIGABLE goes, but the resizing mode given
    // to the constructor must survive.
    view.SetFlags(B_WILL_DRAW);
    EXPECT_EQ(view.Flags(), B_WILL_DRAW);
    EXPECT_EQ(view.ResizingMode(), B_FOLLOW_ALL);
    EXPECT_EQ(view.PenLocation(), BPoint(0, 0));
    view.MovePenTo(3, 4);
    view.MovePenBy(1, 1);
    EXPECT_EQ(view.PenLocation(), BPoint(4, 5));
    view.SetFontSize(17);
    BFont font;
    view.GetFont(&font);
    EXPECT_FLOAT_EQ(font.Size(), 17);
}

// The properties of a font that SetFont can copy, one bit each.
enum FontProperty : uint32
{
    kFamily = 1 << 0,
    kStyle = 1 << 1,
    kSize = 1 << 2,
    kShear = 1 << 3,
    kRotation = 1 << 4,
    kSpacing = 1 << 5,
    kEncoding = 1 << 6,
    kFace = 1 << 7,
    kFlags = 1 << 8,
    // Nine bits set, 511. The loops below shift a bit up while it is less than this: 256 is the
    // last one tested and 512 ends them. A new property needs the shift raised here and a case in
    // PropertyOf().
    kEveryProperty = (1 << 9) - 1
};

// Returns every property as a float so that one comparison serves them all; the 16-bit family and
// style numbers fit exactly.
float PropertyOf(const BFont& font, uint32 property)
{
    switch (property) {
    case kFamily:
        return font.FamilyAndStyle() >> 16;
    case kStyle:
        return font.FamilyAndStyle() & 0xffff;
    case kSize:
        return font.Size();
    case kShear:
        return font.Shear();
    case kRotation:
        return font.Rotation();
    case kSpacing:
        return font.Spacing();
    case kEncoding:
        return font.Encoding();
    case kFace:
        return font.Face();
    default:
        return font.Flags();
    }
}

// Each mask copies what it names from the font given, and leaves the rest of the view's font
// as it was. A style and its face go together: copying either changes the other.
TEST(ViewHierarchy, SetFontCopiesOnlyWhatTheMaskNames)
{
    BFont given;
    // The family has to be installed; without it the test ends here, as the rows would have
    // nothing distinct to copy.
    ASSERT_EQ(B_OK, given.SetFamilyAndStyle("Liberation Mono", "Bold"));
    given.SetSize(20);
    given.SetShear(60);
    given.SetRotation(30);
    given.SetSpacing(B_CHAR_SPACING);
    given.SetEncoding(2);
    given.SetFlags(1);
    struct Case
    {
        // The mask is what SetFont() is given; copied holds the FontProperty bits expected to
        // change with it, which can be more than the mask names.
        uint32 mask;
        uint32 copied;
    } cases[] = {
        {B_FONT_FAMILY_AND_STYLE, kFamily | kStyle | kFace},
        {B_FONT_SIZE, kSize},
        {B_FONT_SHEAR, kShear},
        {B_FONT_ROTATION, kRotation},
        {B_FONT_SPACING, kSpacing},
        {B_FONT_ENCODING, kEncoding},
        {B_FONT_FACE, kFace | kStyle},
        {B_FONT_FLAGS, kFlags},
        {B_FONT_SIZE | B_FONT_SHEAR, kSize | kShear},
        {B_FONT_FLAGS | B_FONT_SPACING | B_FONT_ENCODING, kFlags | kSpacing | kEncoding},
        {0, 0},
        {B_FONT_ALL, kEveryProperty},
    };
    for (const Case& testCase : cases) {
        BView view(BRect(0, 0, 9, 9), "view", B_FOLLOW_NONE, 0);
        BFont before;
        view.GetFont(&before);
        view.SetFont(&given, testCase.mask);
        BFont after;
        view.GetFont(&after);
        for (uint32 property = 1; property < kEveryProperty; property <<= 1) {
            // A property listed as copied must match the given font, and any other must match the
            // view's font from before the call. With mask 0, all nine come from before.
            const BFont& expected = (testCase.copied & property) != 0 ? given : before;
            EXPECT_EQ(PropertyOf(after, property), PropertyOf(expected, property))
                << "mask " << std::hex << testCase.mask << ", property " << property;
        }
    }
    // Guards the table above: if the given font shared a value with the plain font, a row would
    // pass whether or not SetFont() copied that property.
    for (uint32 property = 1; property < kEveryProperty; property <<= 1)
        EXPECT_NE(PropertyOf(given, property), PropertyOf(*be_plain_font, property)) << property;
}

} // namespace
