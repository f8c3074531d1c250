// The start-up load: what the window asks the dock while it is built, and what its controls
// show afterwards, with a dock that answers, one that fails some requests, and none at all.
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <RadioButton.h>
#include <Screen.h>
#include <ScrollView.h>
#include <Slider.h>
#include <TabView.h>
#include <TextControl.h>

#include "DockProtocol.h"
#include "PrefsTestSupport.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Builds the preferences window against a scripted dock and compares the requests the dock logged,
// the text printed on stdout and the state of the controls with fixed expectations. A test sets up
// the dock first, if it wants one, and then calls Load, because the window sends its queries while
// it is being constructed. The later fixtures start from a loaded window instead: ApplyTest hands
// made-up replies straight to Apply, RequestTest watches what Request and Fetch send, and
// FrameTest walks the view tree. Taking the logged requests also empties the log, so a second look
// shows just what came after the first.
const std::vector<std::string> kDockWideReads = {
    "PGET AutoHide Window=Dock",
    "PGET BackColor Window=Dock",
    "PGET HideEffectDelay Window=Dock",
    "PGET AlwaysOnTop Window=Dock",
    "PGET DockLocation Window=Dock",
    "PGET DrawOuterFrame Window=Dock",
    "PGET TransparentMenus Window=Dock",
    "PGET ShowToolTips Window=Dock",
    "PGET HideStandardDeskbar Window=Dock",
    "PGET UseWindowShapping Window=Dock",
};

// Splits the captured text at newlines and keeps the lines that begin with "error", which leaves
// out the reply dumps printed between them. For "error a", "BMessage x" and "error b" on three
// lines it returns the first and the third, in printed order.
std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // The last line may lack a newline. The end is then the size of the text, start becomes
        // size + 1 below, and the loop stops.
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        // With position 0 rfind can match at the start alone, so this is a prefix test; "error"
        // further along a line does not count.
        if (line.rfind("error", 0) == 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Keeps setting up the dock apart from building the window, so that a test can choose the dock's
// state and its failure rules before the first query goes out. A rule added after Load comes too
// late for the start-up requests.
class StartupTest : public PrefsTest
{
protected:
    // Builds the window against the dock as it stands and keeps what the load printed.
    void Load()
    {
        ::testing::internal::CaptureStdout();
        // googletest allows one stdout capture at a time, so Load must not run inside another one.
        // The window is built here but not shown.
        fWindow = new TestWindow(BRect(0, 0, 400, 250));
        fOutput = ::testing::internal::GetCapturedStdout();
    }

    // Text of the load alone; what later calls to Fetch or Apply print is not added to it.
    std::string fOutput;
};

// Pins the whole conversation: ten dock-wide reads, the tab count, one name for each tab counted,
// and last the read without a property name, which brings the same-colour flag. With three tabs
// that makes 10 + 1 + 3 + 1 = 15 requests.
TEST_F(StartupTest, AsksForEverySettingThenEveryTabNameInOrder)
{
    StartDock(DockState(3));
    Load();

    std::vector<std::string> expected = kDockWideReads;
    expected.insert(expected.end(), {
                                        "PCNT tabs Window=Dock",
                                        "PGET Name tab[0] Window=Dock",
                                        "PGET Name tab[1] Window=Dock",
                                        "PGET Name tab[2] Window=Dock",
                                        "PGET Window=Dock",
                                    });
    // The matcher compares position by position, so an extra, missing or swapped request fails the
    // test.
    EXPECT_THAT(fDock.TakeRequests(), ElementsAreArray(expected));
    EXPECT_EQ(fOutput, "");
}

// The dock is given the same-colour flag as set, which is why fSameColorCheck can stand among the
// ticked boxes below. The boxes for transparent menus and window shaping are loaded too, although
// FrameTest finds them outside the view tree.
TEST_F(StartupTest, ShowsTheDocksValuesInTheControls)
{
    StartDock(DockState(3, true));
    Load();

    EXPECT_EQ(fWindow->fAutoHideCheck->Value(), B_CONTROL_ON);
    EXPECT_TRUE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_EQ(fWindow->fDelaySlider->Value(), 5);
    // Red 10, green 20, blue 30 from the highest byte down; the alpha 40 is not carried.
    EXPECT_EQ(fWindow->fBackColorControl->Value(), 169090560);
    EXPECT_EQ(fWindow->fLeftRadio->Value(), B_CONTROL_ON);
    EXPECT_EQ(fWindow->fTopRadio->Value(), B_CONTROL_OFF);
    EXPECT_EQ(fWindow->fBottomRadio->Value(), B_CONTROL_OFF);
    EXPECT_EQ(fWindow->fRightRadio->Value(), B_CONTROL_OFF);
    for (BCheckBox* checkBox :
         {fWindow->fAlwaysOnTopCheck, fWindow->fOuterFrameCheck, fWindow->fTransparentMenusCheck,
          fWindow->fToolTipsCheck, fWindow->fHideDeskbarCheck, fWindow->fWindowShapingCheck,
          fWindow->fSameColorCheck})
        EXPECT_EQ(checkBox->Value(), B_CONTROL_ON) << checkBox->Label();

    EXPECT_EQ(fWindow->fTabCount, 3);
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1", "Tab 2"));
    // CurrentSelection is negative when no row is selected: filling the list does not pick a tab.
    EXPECT_LT(fWindow->fTabList->CurrentSelection(0), 0);
    // Loading the same-colour flag sets the check box alone.
    EXPECT_FALSE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_EQ(fWindow->fTabView->Selection(), 0);
}

// The slider's position and its enabled state come from different replies. HideEffectDelay still
// moves it to 5, while a false AutoHide disables it.
TEST_F(StartupTest, FalseFlagsClearTheBoxesAndDisableTheSlider)
{
    BMessage state = DockState(0);
    for (const char* flag : {"AutoHide", "AlwaysOnTop", "DrawOuterFrame", "TransparentMenus",
                             "ShowToolTips", "HideStandardDeskbar", "UseWindowShapping"})
        SetStateBool(&state, flag, false);
    StartDock(state);
    Load();

    EXPECT_EQ(fWindow->fAutoHideCheck->Value(), B_CONTROL_OFF);
    EXPECT_FALSE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_EQ(fWindow->fDelaySlider->Value(), 5);
    for (BCheckBox* checkBox :
         {fWindow->fAlwaysOnTopCheck, fWindow->fOuterFrameCheck, fWindow->fTransparentMenusCheck,
          fWindow->fToolTipsCheck, fWindow->fHideDeskbarCheck, fWindow->fWindowShapingCheck})
        EXPECT_EQ(checkBox->Value(), B_CONTROL_OFF) << checkBox->Label();
    EXPECT_EQ(fWindow->fTabCount, 0);
    EXPECT_EQ(fWindow->fTabList->CountItems(), 0);
}

// Rules with index -1 match requests that name no tab, and the one with index 1 hits the name of
// tab 1. The answer chosen by kAnswerWithoutError is reported as a failure just as kAnswerError
// is.
TEST_F(StartupTest, FailedReadsArePrintedAndTheRestIsStillLoaded)
{
    StartDock(DockState(3));
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "HideEffectDelay", -1, kAnswerError), B_OK);
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "AlwaysOnTop", -1, kAnswerWithoutError), B_OK);
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "Name", 1, kAnswerError), B_OK);
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "", -1, kAnswerError), B_OK);
    Load();

    // There are three lines for four failing reads, because the failure of tab 1's name shows up
    // in its row and not here.
    EXPECT_THAT(ErrorLines(fOutput), ElementsAre("error retrieving HideEffectDelay settings",
                                                 "error retrieving AlwaysOnTop settings",
                                                 "error retrieving TabSameColor settings"));
    // Each line is followed by the dump of the reply.
    size_t line = fOutput.find("error retrieving HideEffectDelay settings\n");
    // Must stop the test when the line is missing: npos plus the length of the text would wrap
    // round to a small position and compare the wrong characters.
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(fOutput.compare(line + strlen("error retrieving HideEffectDelay settings\n"), 8,
                              "BMessage"),
              0)
        << fOutput;

    // The failed ones keep their construction state, the others are loaded.
    EXPECT_EQ(fWindow->fDelaySlider->Value(), 0);
    // AutoHide was read, so the slider is enabled even though its own value could not be loaded.
    EXPECT_TRUE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_EQ(fWindow->fAlwaysOnTopCheck->Value(), B_CONTROL_OFF);
    EXPECT_EQ(fWindow->fSameColorCheck->Value(), B_CONTROL_OFF);
    EXPECT_EQ(fWindow->fLeftRadio->Value(), B_CONTROL_ON);
    EXPECT_EQ(fWindow->fWindowShapingCheck->Value(), B_CONTROL_ON);
    // A tab whose name could not be read still gets its row, silently.
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "{error fetching name}", "Tab 2"));
    // The same 15 requests as in a load without failures: an error neither cuts the sequence short
    // nor causes a retry.
    EXPECT_EQ(fDock.TakeRequests().size(), 15u);
}

// Without a count there are no names to ask for. The load goes from the count, at position 10
// after the ten reads numbered 0 to 9, straight to the same-colour read, which makes 12 requests.
TEST_F(StartupTest, AFailedCountLeavesTheListEmpty)
{
    StartDock(DockState(3));
    ASSERT_EQ(fDock.AddRule(B_COUNT_PROPERTIES, "tabs", -1, kAnswerError), B_OK);
    Load();

    EXPECT_THAT(ErrorLines(fOutput), ElementsAre("error retrieving CountTabs settings"));
    EXPECT_EQ(fWindow->fTabCount, 0);
    EXPECT_EQ(fWindow->fTabList->CountItems(), 0);
    std::vector<std::string> requests = fDock.TakeRequests();
    // An ASSERT, because the two lines after it index the vector and need both elements to exist.
    ASSERT_EQ(requests.size(), 12u);
    EXPECT_EQ(requests[10], "PCNT tabs Window=Dock");
    EXPECT_EQ(requests[11], "PGET Window=Dock");
}

// A third outcome beside loaded and failed: the answer is accepted, so nothing is printed, but it
// holds no usable value and the control keeps its construction state. The missing AutoHide value
// therefore leaves the slider disabled, and the missing count leaves the list without rows or name
// requests.
TEST_F(StartupTest, RepliesWithoutAValueOfTheRightTypeChangeNothing)
{
    StartDock(DockState(2));
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "AutoHide", -1, kAnswerWithoutResponse), B_OK);
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "BackColor", -1, kAnswerWrongType), B_OK);
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "DockLocation", -1, kAnswerWrongType), B_OK);
    ASSERT_EQ(fDock.AddRule(B_COUNT_PROPERTIES, "tabs", -1, kAnswerWithoutResponse), B_OK);
    Load();

    EXPECT_EQ(fOutput, "");
    EXPECT_EQ(fWindow->fAutoHideCheck->Value(), B_CONTROL_OFF);
    EXPECT_FALSE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_EQ(fWindow->fBackColorControl->Value(), 0);
    EXPECT_EQ(fWindow->fLeftRadio->Value(), B_CONTROL_OFF);
    EXPECT_EQ(fWindow->fTabCount, 0);
    EXPECT_EQ(fWindow->fTabList->CountItems(), 0);
}

// StartDock is not called, so all twelve requests of the load fail and are reported in the order
// they are made: the ten dock-wide settings, then CountTabs and TabSameColor. No names are asked
// for, since the count never arrived.
TEST_F(StartupTest, WithNoDockTheWindowOpensAsBuilt)
{
    Load();

    std::vector<std::string> expected;
    for (const char* property :
         {"AutoHide", "BackColor", "HideEffectDelay", "AlwaysOnTop", "DockLocation",
          "DrawOuterFrame", "TransparentMenus", "ShowToolTips", "HideStandardDeskbar",
          "UseWindowShapping", "CountTabs", "TabSameColor"})
        expected.push_back(std::string("error retrieving ") + property + " settings");
    EXPECT_THAT(ErrorLines(fOutput), ElementsAreArray(expected));

    EXPECT_FALSE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_EQ(fWindow->fDelaySlider->Value(), 0);
    // The element type is spelled out because the list mixes check boxes and radio buttons, from
    // which a common type cannot be deduced.
    for (BControl* control : std::initializer_list<BControl*>{
             fWindow->fAutoHideCheck, fWindow->fAlwaysOnTopCheck, fWindow->fOuterFrameCheck,
             fWindow->fToolTipsCheck, fWindow->fHideDeskbarCheck, fWindow->fTopRadio,
             fWindow->fBottomRadio, fWindow->fLeftRadio, fWindow->fRightRadio,
             fWindow->fSameColorCheck}) {
        EXPECT_EQ(control->Value(), B_CONTROL_OFF) << control->Label();
        EXPECT_TRUE(control->IsEnabled()) << control->Label();
    }
    EXPECT_EQ(fWindow->fTabCount, 0);
    EXPECT_EQ(fWindow->fTabList->CountItems(), 0);
    EXPECT_EQ(fWindow->fTabView->Selection(), 0);

    // The Tabs page as built: only the list, "All Tabs same color" and "Create" accept input.
    EXPECT_FALSE(fWindow->fFrameColorControl->IsEnabled());
    EXPECT_FALSE(fWindow->fTabNameControl->IsEnabled());
    EXPECT_STREQ(fWindow->fTabNameControl->Text(), "");
    EXPECT_FALSE(fWindow->fTabAutoHideCheck->IsEnabled());
    EXPECT_FALSE(fWindow->fCpuBarsCheck->IsEnabled());
    EXPECT_FALSE(fWindow->fAlphaHandlesCheck->IsEnabled());
    EXPECT_FALSE(fWindow->fDeleteButton->IsEnabled());
    EXPECT_TRUE(fWindow->fCreateButton->IsEnabled());
    EXPECT_TRUE(fWindow->fSameColorCheck->IsEnabled());
}

// Apply on its own, with replies made here: the conversions of the values the dock sends.
class ApplyTest : public StartupTest
{
protected:
    // Loads with no dock, so the controls start as built and a value seen later must come from a
    // reply the test handed over.
    void SetUp() override { Load(); }

    // Skips the request and its failure check. Apply takes a reply without an "error" field, as
    // the colour cases show, whereas the load reports such an answer as failed.
    void ApplyDock(const char* property, const BMessage& reply)
    {
        fWindow->Apply(kDock, property, reply, -1);
    }
};

// One slider step is 200000 of delay. 1199999 gives 5 and 199999 gives 0, where rounding would
// give 6 and 1. -399999 truncates to -1 and is raised to 0; 6000000 would be 30 and is held at 25.
TEST_F(ApplyTest, DelayIsTruncatedTowardZeroThenKeptInTheSlidersRange)
{
    struct
    {
        int32 delay;
        int32 value;
    } cases[] = {{1000000, 5},  {1199999, 5},  {199999, 0}, {200000, 1},
                 {5000000, 25}, {6000000, 25}, {-399999, 0}};
    for (const auto& test : cases) {
        BMessage reply(B_REPLY);
        reply.AddInt32("error", B_OK);
        reply.AddInt32("response", test.delay);
        ApplyDock(kHideEffectDelay, reply);
        EXPECT_EQ(fWindow->fDelaySlider->Value(), test.value) << test.delay;
    }
}

// The control's value is red, green and blue in the three upper bytes: 10 * 16777216 + 20 * 65536
// + 30 * 256 = 169090560. A red of 128 or more sets the sign bit, so the value for 255 is negative
// as an int32, hence the cast.
TEST_F(ApplyTest, BackColorDropsAlpha)
{
    struct
    {
        rgb_color color;
        int32 value;
    } cases[] = {{Color(10, 20, 30, 40), 169090560},
                 {Color(255, 0, 0, 0), int32(0xff000000)},
                 {Color(0, 0, 1, 255), 256}};
    for (const auto& test : cases) {
        BMessage reply(B_REPLY);
        reply.AddData("response", B_RGB_COLOR_TYPE, &test.color, 4, true, 1);
        ApplyDock(kBackColor, reply);
        EXPECT_EQ(fWindow->fBackColorControl->Value(), test.value);
    }

    // Data of the colour type but not four bytes long is not a colour.
    uint8 three[3] = {1, 2, 3};
    BMessage reply(B_REPLY);
    reply.AddData("response", B_RGB_COLOR_TYPE, three, 3, true, 1);
    ApplyDock(kBackColor, reply);
    // 256 is left over from the last case above, where blue 1 lands in the second lowest byte. The
    // three-byte reply was ignored, not read as black.
    EXPECT_EQ(fWindow->fBackColorControl->Value(), 256);
}

// The cases depend on their order, since a word that matches nothing leaves the buttons as the
// case before set them. "middle" and "right " expect Bottom because "bottom" came just before
// them.
TEST_F(ApplyTest, LocationWordsAreExactAndCaseSensitive)
{
    struct
    {
        const char* word;
        BRadioButton* expected;
    } cases[] = {{"top", fWindow->fTopRadio},       {"left", fWindow->fLeftRadio},
                 {"Left", fWindow->fLeftRadio},     {"bottom", fWindow->fBottomRadio},
                 {"middle", fWindow->fBottomRadio}, {"right ", fWindow->fBottomRadio},
                 {"right", fWindow->fRightRadio}};
    for (const auto& test : cases) {
        BMessage reply(B_REPLY);
        reply.AddString("response", test.word);
        ApplyDock(kDockLocation, reply);
        // Looks at all four buttons after each word, so one left on beside the expected one is
        // caught too.
        for (BRadioButton* radio :
             {fWindow->fTopRadio, fWindow->fBottomRadio, fWindow->fLeftRadio, fWindow->fRightRadio})
            EXPECT_EQ(radio->Value(), radio == test.expected ? 1 : 0)
                << "after \"" << test.word << "\": " << radio->Label();
    }
}

// A well-formed reply can still have no place to go: a name with index -1 changes no row in either
// section and prints nothing. An unknown section has its message printed instead.
TEST_F(ApplyTest, RepliesForOtherPropertiesOrSectionsChangeNothing)
{
    BMessage reply(B_REPLY);
    reply.AddInt32("error", B_OK);
    reply.AddString("response", "Some Name");

    ::testing::internal::CaptureStdout();
    fWindow->Apply(kTabs, kName, reply, -1);
    fWindow->Apply(kDock, kName, reply, -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fWindow->fTabList->CountItems(), 0);

    // A section that is neither of the two is dumped whole.
    static const char kOther[] = "Other";
    ::testing::internal::CaptureStdout();
    fWindow->Apply(kOther, kName, reply, -1);
    std::string output = ::testing::internal::GetCapturedStdout();
    // The dump has to start the output, so no error line may come before it.
    EXPECT_EQ(output.rfind("BMessage", 0), 0u) << output;
    EXPECT_NE(output.find("Some Name"), std::string::npos) << output;
}

// The dock starts after the window was built and the name requests still reach it, so a dock need
// not be there at construction. The count is stored as sent, -3 included; a negative one asks for
// no names and leaves the rows in place.
TEST_F(ApplyTest, CountFillsTheListWithoutEmptyingIt)
{
    StartDock(DockState(2));
    BMessage reply(B_REPLY);
    reply.AddInt32("response", 2);
    fWindow->Apply(kTabs, kCountTabs, reply, -1);
    EXPECT_EQ(fWindow->fTabCount, 2);
    EXPECT_THAT(fDock.TakeRequests(),
                ElementsAre("PGET Name tab[0] Window=Dock", "PGET Name tab[1] Window=Dock"));

    BMessage negative(B_REPLY);
    negative.AddInt32("response", -3);
    fWindow->Apply(kTabs, kCountTabs, negative, -1);
    EXPECT_EQ(fWindow->fTabCount, -3);
    EXPECT_THAT(fWindow->RowNames(), ElementsAre("Tab 0", "Tab 1"));
    EXPECT_TRUE(fDock.TakeRequests().empty());
}

// Request and Fetch recognise their identifiers by address, not by text.
class RequestTest : public StartupTest
{
protected:
    // Taking the requests here throws away those of the load, so that the first query a test makes
    // is also the first it finds in the log.
    void SetUp() override
    {
        StartDock(DockState(1));
        Load();
        fDock.TakeRequests();
    }
};

// Index 2 turns a tab request into tab[2], while with kDock the index is ignored, so kAutoHide
// with 5 still reads the dock's own setting. The char arrays have addresses of their own, which a
// second literal with the same text would not guarantee. So allCopy goes out as a property called
// ALL, and dockCopy with kGroupAll gives a single read.
TEST_F(RequestTest, ComposesEachFormFromSectionNameAndIndex)
{
    char allCopy[] = "ALL";
    char dockCopy[] = "Dock";
    struct
    {
        const char* section;
        const char* name;
        int32 index;
        // Picks the entry point: Request, which can expand a group into several fetches, or Fetch,
        // which starts from one query.
        bool request;
        std::vector<std::string> expected;
    } cases[] = {
        // A count that the dock answers fills the list.
        {kTabs, kCountTabs, -1, false, {"PCNT tabs Window=Dock", "PGET Name tab[0] Window=Dock"}},
        {kTabs, kTabSameColor, -1, false, {"PGET Window=Dock"}},
        {kDock, kAlwaysOnTop, -1, false, {"PGET AlwaysOnTop Window=Dock"}},
        {kTabs, kTabSameColor, 2, false, {"PGET tab[2] Window=Dock"}},
        {kTabs, kCountTabs, 0, false, {"PCNT tab[0] Window=Dock"}},
        {kTabs,
         kGroupCommon,
         -1,
         true,
         {"PCNT tabs Window=Dock", "PGET Name tab[0] Window=Dock", "PGET Window=Dock"}},
        // A group with the other section is one fetch of a property of that name.
        {kTabs, kGroupAll, -1, true, {"PGET Window=Dock"}},
        {kDock, kAutoHide, 5, true, {"PGET AutoHide Window=Dock"}},
        {kDock, allCopy, -1, true, {"PGET ALL Window=Dock"}},
        {dockCopy, kGroupAll, -1, true, {"PGET Window=Dock"}},
    };
    for (const auto& test : cases) {
        ::testing::internal::CaptureStdout();
        if (test.request)
            fWindow->Request(test.section, test.name, test.index);
        else
            fWindow->Fetch(test.section, test.name, test.index);
        ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(fDock.TakeRequests(), ElementsAreArray(test.expected))
            << test.section << " " << test.name << " " << test.index;
    }
}

// The rule is added after the load in SetUp, so it affects just the second fetch. Both share one
// capture, and since the text starts with the ShowToolTips error, the successful fetch printed
// nothing.
TEST_F(RequestTest, FetchReportsItsOutcome)
{
    ASSERT_EQ(fDock.AddRule(B_GET_PROPERTY, "ShowToolTips", -1, kAnswerError), B_OK);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(fWindow->Fetch(kDock, kAlwaysOnTop, -1));
    EXPECT_FALSE(fWindow->Fetch(kDock, kShowToolTips, -1));
    std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("error retrieving ShowToolTips settings\nBMessage", 0), 0u) << output;
}

// The frame and the pages as the constructor builds them.
class FrameTest : public StartupTest
{
protected:
    // No dock is started, so the layout is checked without rows or loaded values.
    void SetUp() override { Load(); }

    // Lists the direct children in ChildAt order and does not descend, so the controls inside a
    // colour box or the scroll view are not in the counts below.
    static std::vector<BView*> Children(BView* parent)
    {
        std::vector<BView*> children;
        for (int32 i = 0; i < parent->CountChildren(); i++)
            children.push_back(parent->ChildAt(i));
        return children;
    }
};

// The middle of bounds running from 0 to 400 and 0 to 250 is (200, 125), which is taken off half
// the screen's span. On a screen from 0 to 1023 the left edge would be 511.5 - 200 = 311.5. The
// window stays hidden until its creator calls Show.
TEST_F(FrameTest, IsATitledFixedWindowCentredOnTheScreen)
{
    EXPECT_STREQ(fWindow->Title(), "Vantrel Preferences");
    EXPECT_EQ(fWindow->Flags(), uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 400, 250));
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    BRect frame = fWindow->Frame();
    EXPECT_FLOAT_EQ(frame.left, (screen.right - screen.left) * 0.5f - 200);
    EXPECT_FLOAT_EQ(frame.top, (screen.bottom - screen.top) * 0.5f - 125);
    EXPECT_TRUE(fWindow->IsHidden());
}

TEST_F(FrameTest, HasTheDockPageThenTheTabsPage)
{
    ASSERT_EQ(fWindow->fTabView->CountTabs(), 2);
    EXPECT_EQ(fWindow->fTabView->TabAt(0), fWindow->fDockTab);
    EXPECT_EQ(fWindow->fTabView->TabAt(1), fWindow->fTabsTab);
    EXPECT_STREQ(fWindow->fDockTab->Label(), "Dock");
    EXPECT_STREQ(fWindow->fTabsTab->Label(), "Tabs");
    EXPECT_EQ(fWindow->fDockTab->View(), fWindow->fDockBox);
    EXPECT_EQ(fWindow->fTabsTab->View(), fWindow->fTabsBox);
    EXPECT_EQ(fWindow->fTabView->Selection(), 0);
    EXPECT_EQ(fWindow->fTabView->Frame(), fWindow->Bounds());

    // The tab view fills the window and a page gets what is left below the row of tabs, so the
    // height is worked out from TabHeight.
    BRect page(0, 0, 400, 250 - fWindow->fTabView->TabHeight());
    EXPECT_EQ(fWindow->fDockBox->Bounds(), page);
    EXPECT_EQ(fWindow->fTabsBox->Bounds(), page);
}

// Positions count here: inserting a view in the middle shifts the indexes of those after it. Child
// 2 is the box around the back colour control, recognised below by its frame and by being that
// control's parent.
TEST_F(FrameTest, DockPageHoldsElevenViewsInOrder)
{
    std::vector<BView*> children = Children(fWindow->fDockBox);
    ASSERT_EQ(children.size(), 11u);
    EXPECT_EQ(children[0], fWindow->fAutoHideCheck);
    EXPECT_EQ(children[1], fWindow->fDelaySlider);
    EXPECT_EQ(children[3], fWindow->fTopRadio);
    EXPECT_EQ(children[4], fWindow->fLeftRadio);
    EXPECT_EQ(children[5], fWindow->fRightRadio);
    EXPECT_EQ(children[6], fWindow->fBottomRadio);
    EXPECT_EQ(children[7], fWindow->fAlwaysOnTopCheck);
    EXPECT_EQ(children[8], fWindow->fHideDeskbarCheck);
    EXPECT_EQ(children[9], fWindow->fOuterFrameCheck);
    EXPECT_EQ(children[10], fWindow->fToolTipsCheck);

    BView* colorBox = children[2];
    EXPECT_EQ(colorBox->Frame(), BRect(120, 10, 390, 67));
    EXPECT_EQ(fWindow->fBackColorControl->Parent(), colorBox);
    EXPECT_EQ(fWindow->fBackColorControl->Frame().LeftTop(), BPoint(2, 2));

    // These two boxes exist and take loaded values, but they belong to no view and no window, so
    // they are not drawn.
    EXPECT_EQ(fWindow->fTransparentMenusCheck->Parent(), nullptr);
    EXPECT_EQ(fWindow->fWindowShapingCheck->Parent(), nullptr);
    EXPECT_EQ(fWindow->fTransparentMenusCheck->Window(), nullptr);
    EXPECT_FALSE(fWindow->fDelaySlider->IsEnabled());
    EXPECT_STREQ(fWindow->fDelaySlider->Name(), "delay time slider");
}

TEST_F(FrameTest, TabsPageHoldsEightViewsInOrder)
{
    std::vector<BView*> children = Children(fWindow->fTabsBox);
    ASSERT_EQ(children.size(), 8u);
    EXPECT_EQ(children[0], fWindow->fTabScroll);
    EXPECT_EQ(children[2], fWindow->fTabNameControl);
    EXPECT_EQ(children[3], fWindow->fCpuBarsCheck);
    EXPECT_EQ(children[4], fWindow->fAlphaHandlesCheck);
    EXPECT_EQ(children[5], fWindow->fSameColorCheck);
    EXPECT_EQ(children[6], fWindow->fCreateButton);
    EXPECT_EQ(children[7], fWindow->fDeleteButton);

    EXPECT_EQ(children[1]->Frame(), BRect(120, 10, 390, 67));
    EXPECT_EQ(fWindow->fFrameColorControl->Parent(), children[1]);
    EXPECT_EQ(fWindow->fTabList->Parent(), fWindow->fTabScroll);
    BRect list = fWindow->fTabList->Frame();
    // The list's frame is relative to the scroll view, and converting it gives page coordinates.
    // Its bottom, 240 - TabHeight, lies 10 above the page's end at 250 - TabHeight.
    fWindow->fTabScroll->ConvertToParent(&list);
    EXPECT_EQ(list, BRect(10, 40, 95, 240 - fWindow->fTabView->TabHeight()));
    EXPECT_STREQ(fWindow->fTabList->Name(), "listview");
    EXPECT_STREQ(fWindow->fTabScroll->Name(), "scrollview");
    // Outside the page as well, though its value and enabled state still follow the selected tab.
    EXPECT_EQ(fWindow->fTabAutoHideCheck->Parent(), nullptr);
}

} // namespace
