// What an open menu shows, read from its window's pixels: the grey panel in its bevel, the
// highlighted item, the grey of a disabled label, the mark, the submenu arrow, the separator
// and the shortcut, all sized from the menu's font; a menu taller than the screen between its
// scroll arrows.
#include <cmath>
#include <cstring>
#include <string>

#include <ControlLook.h>
#include <DisplayTesting.h>
#include <InterfaceDefs.h>

#include "MenuTesting.h"

namespace {

using BPrivate::ControlLook;
using BPrivate::DisplayTesting;

const BPoint kWhere(200, 150);

class MenuDrawingTest : public MenuTest
{
};

TEST_F(MenuDrawingTest, TheMenuIsAGreyPanelInARaisedBevel)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    BRect bounds = window->Bounds();
    rgb_color menu = ui_color(B_MENU_BACKGROUND_COLOR);
    rgb_color shadow = tint_color(menu, B_DARKEN_3_TINT);
    EXPECT_TRUE(ColorIs(Pixel(window, bounds.LeftTop()), 255, 255, 255));
    EXPECT_TRUE(ColorIs(Pixel(window, BPoint(bounds.left, bounds.bottom - 1)), 255, 255, 255));
    EXPECT_TRUE(
        ColorIs(Pixel(window, bounds.RightBottom()), shadow.red, shadow.green, shadow.blue));
    EXPECT_TRUE(ColorIs(Pixel(window, BPoint(bounds.right, bounds.top + 1)), shadow.red,
                        shadow.green, shadow.blue));
    // Inside, clear of the labels: the menu's grey.
    BRect open = fMenu->ItemAt(kOpenIndex)->Frame();
    EXPECT_TRUE(ColorIs(Pixel(window, BPoint(open.left + 1, open.top + 1)), menu.red, menu.green,
                        menu.blue));
    // The window is as large as the menu wants to be.
    float width;
    float height;
    fMenu->GetPreferredSize(&width, &height);
    EXPECT_EQ(width, bounds.Width());
    EXPECT_EQ(height, bounds.Height());
}

TEST_F(MenuDrawingTest, ThePointerHighlightsAnItemThatCanBeChosenAndNoOther)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    rgb_color menu = ui_color(B_MENU_BACKGROUND_COLOR);
    rgb_color selection = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
    auto background = [&](int32 index) {
        BRect frame = fMenu->ItemAt(index)->Frame();
        return Pixel(window, BPoint(frame.left + 1, frame.top + 1));
    };
    EXPECT_TRUE(ColorIs(background(kOpenIndex), menu.red, menu.green, menu.blue));
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kOpenIndex), 0));
    EXPECT_TRUE(ColorIs(background(kOpenIndex), selection.red, selection.green, selection.blue));
    // Onto a disabled item: neither it nor the one before stays highlighted.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kPrintIndex), 0));
    EXPECT_TRUE(ColorIs(background(kPrintIndex), menu.red, menu.green, menu.blue));
    EXPECT_TRUE(ColorIs(background(kOpenIndex), menu.red, menu.green, menu.blue));
    // The highlighted label stays readable.
    ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kQuitIndex), 0));
    BRect quit = fMenu->ItemAt(kQuitIndex)->Frame();
    const ControlLook& look = ControlLook::Default();
    BRect label(quit.left + look.MenuLabelLeft(), quit.top, quit.left + 40, quit.bottom);
    EXPECT_LT(Darkest(window, label), 60);
}

TEST_F(MenuDrawingTest, EachPartOfAnItemIsDrawnWhereItBelongs)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    const ControlLook& look = ControlLook::Default();
    // The label starts after the mark's margin; the trailing part ends before the edge.
    auto margin = [&](int32 index) {
        BRect frame = fMenu->ItemAt(index)->Frame();
        return BRect(frame.left, frame.top, frame.left + look.MenuLabelLeft() - 2, frame.bottom);
    };
    auto label = [&](int32 index) {
        BRect frame = fMenu->ItemAt(index)->Frame();
        float left = frame.left + look.MenuLabelLeft();
        return BRect(left, frame.top, left + 20, frame.bottom);
    };
    auto arrow = [&](int32 index) {
        BRect frame = fMenu->ItemAt(index)->Frame();
        return BRect(frame.right - 8, frame.top, frame.right - 6, frame.bottom);
    };
    auto shortcut = [&](int32 index) {
        BRect frame = fMenu->ItemAt(index)->Frame();
        float right = frame.right - look.MenuLabelRight();
        return BRect(right - 15, frame.top, right, frame.bottom);
    };
    const struct
    {
        const char* what;
        BRect area;
        bool dark;
    } cases[] = {
        {"the mark of a marked item", margin(kClockIndex), true},
        {"no mark on an unmarked item", margin(kOpenIndex), false},
        {"an enabled label is black", label(kOpenIndex), true},
        {"a disabled label is grey", label(kPrintIndex), false},
        {"the arrow of a submenu", arrow(kMoreIndex), true},
        {"no arrow without a submenu", arrow(kQuitIndex), false},
        {"the shortcut of an item that has one", shortcut(kOpenIndex), true},
        {"no shortcut on an item without one", shortcut(kClockIndex), false},
    };
    for (const auto& c : cases) {
        uint8 darkest = Darkest(window, c.area);
        if (c.dark)
            EXPECT_LT(darkest, 60) << c.what;
        else
            EXPECT_GT(darkest, 100) << c.what;
    }
    // A disabled label is drawn all the same, in the disabled grey.
    rgb_color disabled = tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DISABLED_LABEL_TINT);
    EXPECT_LE(Darkest(window, label(kPrintIndex)), disabled.red + 10);

    // The separator: a dark line over a light one across the middle of its item.
    BRect separator = fMenu->ItemAt(kSeparatorIndex)->Frame();
    float middle = floorf((separator.top + separator.bottom) / 2);
    float x = floorf((separator.left + separator.right) / 2);
    rgb_color groove = tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DARKEN_2_TINT);
    EXPECT_TRUE(ColorIs(Pixel(window, BPoint(x, middle)), groove.red, groove.green, groove.blue));
    EXPECT_TRUE(ColorIs(Pixel(window, BPoint(x, middle + 1)), 255, 255, 255));
}

// A translucent menu lets what lies beneath show through its grey and its highlight only
// where a compositing manager runs to blend them; its bevel and marks stay solid.
TEST_F(MenuDrawingTest, ATranslucentMenuIsSeeThroughOnlyUnderACompositingManager)
{
    const struct
    {
        const char* what;
        bool translucent;
        bool compositor;
        uint8 alpha;
    } cases[] = {
        {"translucent, no compositing manager: opaque", true, false, 255},
        {"translucent with a compositing manager", true, true,
         ControlLook::Default().MenuTranslucentOpacity()},
        {"opaque with a compositing manager", false, true, 255},
    };
    rgb_color menu = ui_color(B_MENU_BACKGROUND_COLOR);
    rgb_color selection = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
    struct StopCompositor
    {
        ~StopCompositor() { DisplayTesting::SetCompositingManager(false); }
    } stopAtTheEnd;
    for (const auto& c : cases) {
        ASSERT_EQ(B_OK, DisplayTesting::SetCompositingManager(c.compositor));
        MenuPrivate::SetTranslucent(fMenu, c.translucent);
        BWindow* window = OpenAt(kWhere);
        ASSERT_NE(nullptr, window) << c.what;
        ASSERT_EQ(B_OK, WindowTesting::MouseMoved(window, ItemPoint(fMenu, kQuitIndex), 0));
        BRect open = fMenu->ItemAt(kOpenIndex)->Frame();
        BRect quit = fMenu->ItemAt(kQuitIndex)->Frame();
        rgb_color panel = Pixel(window, BPoint(open.left + 1, open.top + 1));
        rgb_color highlight = Pixel(window, BPoint(quit.left + 1, quit.top + 1));
        EXPECT_TRUE(ColorIs(panel, menu.red, menu.green, menu.blue)) << c.what;
        EXPECT_EQ(c.alpha, panel.alpha) << c.what;
        EXPECT_TRUE(ColorIs(highlight, selection.red, selection.green, selection.blue)) << c.what;
        EXPECT_EQ(c.alpha, highlight.alpha) << c.what;
        EXPECT_EQ(255, Pixel(window, window->Bounds().LeftTop()).alpha) << c.what << ": bevel";
        // The tick of the marked item: solid, as the label is.
        BRect margin = fMenu->ItemAt(kClockIndex)->Frame();
        margin.right = margin.left + ControlLook::Default().MenuLabelLeft() - 2;
        BPoint tick(-1, -1);
        for (float y = margin.top; y <= margin.bottom && tick.x < 0; y++) {
            for (float x = margin.left; x <= margin.right && tick.x < 0; x++) {
                if (Pixel(window, BPoint(x, y)).red < 60)
                    tick = BPoint(x, y);
            }
        }
        ASSERT_GE(tick.x, 0) << c.what;
        EXPECT_EQ(255, Pixel(window, tick).alpha) << c.what << ": tick";
        CloseMenu();
    }
}

// An open translucent menu cannot change its window for another without letting go of the
// pointer: when the compositing manager stops, it is drawn opaque in the window it has.
TEST_F(MenuDrawingTest, ATranslucentMenuTurnsOpaqueWhenTheCompositingManagerStops)
{
    struct StopCompositor
    {
        ~StopCompositor() { DisplayTesting::SetCompositingManager(false); }
    } stopAtTheEnd;
    ASSERT_EQ(B_OK, DisplayTesting::SetCompositingManager(true));
    MenuPrivate::SetTranslucent(fMenu, true);
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    BRect open = fMenu->ItemAt(kOpenIndex)->Frame();
    BPoint panel(open.left + 1, open.top + 1);
    EXPECT_EQ(ControlLook::Default().MenuTranslucentOpacity(), Pixel(window, panel).alpha);

    ASSERT_EQ(B_OK, DisplayTesting::SetCompositingManager(false));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_EQ(255, Pixel(window, panel).alpha);
    EXPECT_TRUE(IsOpen());
    // And see-through again when one starts.
    ASSERT_EQ(B_OK, DisplayTesting::SetCompositingManager(true));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_EQ(ControlLook::Default().MenuTranslucentOpacity(), Pixel(window, panel).alpha);
    CloseMenu();
}

TEST_F(MenuDrawingTest, ItemsTakeTheRoomTheirFontAndLabelsNeed)
{
    const ControlLook& look = ControlLook::Default();
    BMenu* shortLabels = new BMenu("short");
    shortLabels->AddItem(new BMenuItem("Mail", NULL));
    shortLabels->AddItem(new BMenuItem("Mai", NULL));
    BMenu* longLabel = new BMenu("long");
    longLabel->AddItem(new BMenuItem("Mail", NULL));
    longLabel->AddItem(new BMenuItem("A much longer application name", NULL));
    float shortWidth;
    float shortHeight;
    shortLabels->GetPreferredSize(&shortWidth, &shortHeight);
    float longWidth;
    float longHeight;
    longLabel->GetPreferredSize(&longWidth, &longHeight);
    EXPECT_EQ(ceilf(longLabel->StringWidth("A much longer application name")) -
                  ceilf(shortLabels->StringWidth("Mail")),
              longWidth - shortWidth)
        << "the widest label sets the width";
    EXPECT_EQ(shortHeight, longHeight);

    // Each item holds a line of the font, one below the other, filling the menu.
    font_height font;
    shortLabels->GetFontHeight(&font);
    float top = look.MenuBorder();
    for (int32 i = 0; i < shortLabels->CountItems(); i++) {
        BRect frame = shortLabels->ItemAt(i)->Frame();
        EXPECT_EQ(top, frame.top);
        EXPECT_GE(frame.Height() + 1, ceilf(font.ascent + font.descent));
        EXPECT_EQ(shortWidth - look.MenuBorder(), frame.right);
        top = frame.bottom + 1;
    }
    EXPECT_EQ(shortHeight, top + look.MenuBorder() - 1);

    // A larger font makes taller and wider items.
    float smallHeight = shortLabels->ItemAt(0)->Frame().Height();
    BFont large(be_plain_font);
    large.SetSize(24);
    shortLabels->SetFont(&large);
    float largeWidth;
    float largeHeight;
    shortLabels->GetPreferredSize(&largeWidth, &largeHeight);
    EXPECT_GT(shortLabels->ItemAt(0)->Frame().Height(), smallHeight + 8);
    EXPECT_GT(largeWidth, shortWidth);

    // Past the longest width allowed a label is cut short; the menu stays that narrow.
    longLabel->SetMaxContentWidth(60);
    float cutWidth;
    longLabel->GetPreferredSize(&cutWidth, NULL);
    EXPECT_LT(cutWidth, shortWidth + 60);
    delete shortLabels;
    delete longLabel;
}

TEST_F(MenuDrawingTest, ARowPutsItsItemsSideBySideAMatrixWhereTheyWereAdded)
{
    BMenu* row = new BMenu("row", B_ITEMS_IN_ROW);
    row->AddItem(new BMenuItem("File", NULL));
    row->AddItem(new BMenuItem("Edit", NULL));
    float width;
    float height;
    row->GetPreferredSize(&width, &height);
    BRect file = row->ItemAt(0)->Frame();
    BRect edit = row->ItemAt(1)->Frame();
    EXPECT_EQ(file.top, edit.top);
    EXPECT_EQ(file.Height(), edit.Height());
    EXPECT_EQ(file.right + 1, edit.left);
    EXPECT_GT(file.Width(), row->StringWidth("File"));
    EXPECT_EQ(width, edit.right + ControlLook::Default().MenuBorder());
    delete row;

    BMenu* matrix = new BMenu("matrix", 200, 100);
    BMenuItem nowhere("nowhere", NULL);
    EXPECT_FALSE(matrix->AddItem(&nowhere)) << "a matrix wants a frame";
    ASSERT_TRUE(matrix->AddItem(new BMenuItem("A", NULL), BRect(10, 10, 59, 29)));
    ASSERT_TRUE(matrix->AddItem(new BMenuItem("B", NULL), BRect(100, 50, 149, 69)));
    matrix->GetPreferredSize(&width, &height);
    EXPECT_EQ(BRect(100, 50, 149, 69), matrix->ItemAt(1)->Frame());
    EXPECT_EQ(200, width);
    EXPECT_EQ(100, height);
    delete matrix;
}

TEST_F(MenuDrawingTest, ALabelCutShortEndsInAnEllipsis)
{
    BPopUpMenu* menu = new BPopUpMenu("narrow", false, false);
    menu->AddItem(new BMenuItem("A much longer application name", NULL));
    menu->SetMaxContentWidth(80);
    menu->Go(kWhere, false, true, true);
    BWindow* window = WindowOf(menu);
    ASSERT_NE(nullptr, window);
    // The label's end is drawn inside the width allowed, up to it, and nothing beyond it.
    BRect frame = menu->ItemAt(0)->Frame();
    const ControlLook& look = ControlLook::Default();
    float labelRight = frame.left + look.MenuLabelLeft() + 80;
    EXPECT_LT(Darkest(window, BRect(labelRight - 15, frame.top, labelRight, frame.bottom)), 120);
    EXPECT_GT(Darkest(window, BRect(labelRight + 1, frame.top, frame.right - 1, frame.bottom)),
              200);
    delete menu;
}

// Cut short to the longest start of whole characters that fits with the ellipsis.
TEST_F(MenuDrawingTest, ALabelIsCutShortAfterTheLastWholeCharacterThatFits)
{
    class CutItem : public BMenuItem
    {
    public:
        explicit CutItem(const char* label) : BMenuItem(label, NULL) {}
        std::string Cut(float maxWidth)
        {
            std::vector<char> buffer(strlen(Label()) + 4);
            TruncateLabel(maxWidth, buffer.data());
            return buffer.data();
        }
    };
    const std::string ellipsis = "\xe2\x80\xa6";
    const std::string accented = "\xc3\x89t\xc3\xa9 \xc3\xa0 \xc3\x89t\xc3\xa9";
    const struct
    {
        const char* what;
        std::string label;
        float maxWidth;
    } cases[] = {
        {"plain letters", "A much longer application name", 80},
        {"two-byte characters", accented + accented + accented, 60},
        {"thousands of characters", std::string(10000, 'L'), 200},
        {"no room even for one", "Wide", 1},
    };
    BMenu* menu = new BMenu("cut");
    for (const auto& c : cases) {
        CutItem* item = new CutItem(c.label.c_str());
        menu->AddItem(item);
        std::string cut = item->Cut(c.maxWidth);
        ASSERT_GE(cut.size(), ellipsis.size()) << c.what;
        std::string start = cut.substr(0, cut.size() - ellipsis.size());
        EXPECT_EQ(ellipsis, cut.substr(start.size())) << c.what;
        EXPECT_EQ(0u, c.label.compare(0, start.size(), start)) << c.what << ": " << cut;
        bool wholeCharacters =
            start.size() == c.label.size() || (c.label[start.size()] & 0xC0) != 0x80;
        EXPECT_TRUE(wholeCharacters) << c.what << ": " << cut;
        if (start.empty())
            continue;
        EXPECT_LE(menu->StringWidth(cut.c_str()), c.maxWidth) << c.what;
        // One more character would not fit.
        size_t next = start.size() + 1;
        while (next < c.label.size() && (c.label[next] & 0xC0) == 0x80)
            next++;
        std::string longer = c.label.substr(0, next) + ellipsis;
        EXPECT_GT(menu->StringWidth(longer.c_str()), c.maxWidth) << c.what;
    }
    delete menu;
}

// A menu that fits on the screen is drawn as it always was: no arrows, its items from its
// top, pixel for pixel as the same menu drawn in an ordinary window.
TEST_F(MenuDrawingTest, AMenuThatFitsShowsNoScrollArrows)
{
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(ItemPoint(fMenu, kOpenIndex), ItemInWindow(fMenu, kOpenIndex));

    BPopUpMenu* twin = BuildSampleMenu(fRecorder);
    float width;
    float height;
    twin->GetPreferredSize(&width, &height);
    BWindow* plain = new BWindow(BRect(50, 50, 50 + width, 50 + height), "plain menu",
                                 B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_AVOID_FOCUS);
    plain->AddChild(twin);
    plain->Show();
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(plain));
    ASSERT_EQ(window->Bounds(), plain->Bounds());
    int32 differing = 0;
    BRect bounds = window->Bounds();
    for (float y = bounds.top; y <= bounds.bottom; y++) {
        for (float x = bounds.left; x <= bounds.right; x++) {
            rgb_color open = Pixel(window, BPoint(x, y));
            rgb_color drawn = Pixel(plain, BPoint(x, y));
            if (open.red != drawn.red || open.green != drawn.green || open.blue != drawn.blue)
                differing++;
        }
    }
    EXPECT_EQ(0, differing);
    if (plain->Lock())
        plain->Quit();
}

// A menu taller than the screen: an arrow in a grey strip at its top and at its bottom, the
// one at the end it has reached greyed out, and the items between them.
TEST_F(MenuDrawingTest, AMenuTallerThanTheScreenShowsItsScrollArrows)
{
    UseNumberedMenu();
    BWindow* window = OpenAt(kWhere);
    ASSERT_NE(nullptr, window);
    const ControlLook& look = ControlLook::Default();
    BRect bounds = window->Bounds();
    float border = look.MenuBorder();
    float arrow = look.MenuScrollArrowHeight();
    BRect top(border, border, bounds.right - border, border + arrow - 1);
    BRect bottom(border, bounds.bottom - border - arrow + 1, bounds.right - border,
                 bounds.bottom - border);
    rgb_color disabled = tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DISABLED_LABEL_TINT);
    rgb_color menu = ui_color(B_MENU_BACKGROUND_COLOR);
    auto arrowIs = [&](BRect strip, bool enabled) {
        uint8 darkest = Darkest(window, strip);
        return enabled ? darkest < 60 : darkest >= disabled.red - 10 && darkest < menu.red;
    };
    EXPECT_TRUE(arrowIs(top, false)) << "nothing above the first item";
    EXPECT_TRUE(arrowIs(bottom, true));
    // The first item starts right under the top arrow.
    EXPECT_EQ(top.bottom + 1, FrameInWindow(fMenu, 0).top);

    const char end[] = {B_END, 0};
    ASSERT_EQ(B_OK, WindowTesting::KeyPress(window, end));
    ASSERT_EQ(B_OK, WindowTesting::WaitForIdle(window));
    EXPECT_TRUE(arrowIs(top, true));
    EXPECT_TRUE(arrowIs(bottom, false)) << "nothing below the last item";
    EXPECT_EQ(bottom.top - 1, FrameInWindow(fMenu, kTallCount - 1).bottom);
    // The bevel runs round the whole window over the items cut short at the top.
    rgb_color shadow = tint_color(menu, B_DARKEN_3_TINT);
    for (float x = bounds.left; x < bounds.right; x += 7) {
        EXPECT_TRUE(ColorIs(Pixel(window, BPoint(x, bounds.top)), 255, 255, 255)) << x;
        EXPECT_TRUE(ColorIs(Pixel(window, BPoint(x + 1, bounds.bottom)), shadow.red, shadow.green,
                            shadow.blue))
            << x;
    }
    CloseMenu();
}

} // namespace
