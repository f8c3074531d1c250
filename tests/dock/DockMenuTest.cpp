// The tabs' menus on the offscreen display, opened as a person opens them, with a click on a
// tab: the desktop's applications from the XDG entries in a submenu per main category, then
// "Preferences…" and "Quit"; where the menu opens at each edge; a launch from it; the
// translucency that "TransparentMenus" asks for; the overflow mark's menu of hidden tabs;
// the dock answering while a menu is open; and no menu at all for the invisible peer.
#include "DockWindowFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <DisplayTesting.h>
#include <Menu.h>
#include <MenuItem.h>
#include <MenuPrivate.h>
#include <PopUpMenu.h>
#include <Screen.h>
#include <Window.h>
#include <WindowTesting.h>

#include "DockModel.h"
#include "DockRequests.h"
#include "DockWindow.h"
#include "TabMenu.h"

using BPrivate::DisplayTesting;
using BPrivate::MenuPrivate;
using BPrivate::WindowTesting;

namespace {

const std::string kXdg = BE_SOURCE_DIR "/tests/dock/fixtures/xdg/";

BPoint Middle(BRect frame)
{
    return BPoint(std::floor((frame.left + frame.right) / 2),
                  std::floor((frame.top + frame.bottom) / 2));
}

// The environment variables a test changes, as they were before it.
class SavedEnvironment
{
public:
    explicit SavedEnvironment(std::vector<std::string> names) : fNames(std::move(names))
    {
        for (const std::string& name : fNames) {
            const char* value = getenv(name.c_str());
            fValues.push_back({value != nullptr ? value : "", value != nullptr});
        }
    }

    ~SavedEnvironment()
    {
        for (size_t i = 0; i < fNames.size(); i++) {
            if (fValues[i].second)
                setenv(fNames[i].c_str(), fValues[i].first.c_str(), 1);
            else
                unsetenv(fNames[i].c_str());
        }
    }

private:
    std::vector<std::string> fNames;
    std::vector<std::pair<std::string, bool>> fValues;
};

// Standard error into a file while it lives, for what the dock says there.
class CapturedErrors
{
public:
    explicit CapturedErrors(std::string path) : fPath(std::move(path))
    {
        fflush(stderr);
        fSaved = dup(STDERR_FILENO);
        int file = open(fPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }

    ~CapturedErrors()
    {
        fflush(stderr);
        dup2(fSaved, STDERR_FILENO);
        close(fSaved);
    }

    std::string Text() const { return ReadFile(fPath); }

private:
    std::string fPath;
    int fSaved;
};

class DockMenuTest : public DockWindowFixture
{
protected:
    DockMenuTest()
        : fEnvironment({"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP", "LC_ALL",
                        "LC_MESSAGES", "LANG", "PATH"})
    {
    }

    void SetUp() override
    {
        DockWindowFixture::SetUp();
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "C", 1);
        setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
        UseDataFolders(kXdg + "home", kXdg + "local:" + kXdg + "missing:" + kXdg + "system");
    }

    void TearDown() override
    {
        CloseMenu();
        DockWindowFixture::TearDown();
        EXPECT_TRUE(WaitUntil([] { return WindowTesting::InputGrabWindow() == nullptr; }))
            << "a menu still holds the input";
    }

    static void UseDataFolders(const std::string& home, const std::string& others)
    {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_DATA_DIRS", others.c_str(), 1);
    }

    // A data folder of the test's own, with its applications folder, that nothing else
    // shadows.
    std::string OwnApplications()
    {
        std::string share = fFolder.File("share");
        mkdir(share.c_str(), 0700);
        mkdir((share + "/applications").c_str(), 0700);
        UseDataFolders(share, fFolder.File("nothing"));
        return share + "/applications";
    }

    void WriteEntry(const std::string& folder, const std::string& file, const std::string& name,
                    const std::string& exec, const std::string& more = "")
    {
        WriteFile(folder + "/" + file, "[Desktop Entry]\nType=Application\nName=" + name +
                                           "\nExec=" + exec + "\n" + more);
    }

    // A click on a point of the bar; the menu it opened, its window idle, or null.
    BWindow* ClickBar(BPoint where)
    {
        EXPECT_EQ(WindowTesting::Click(fWindow, where), B_OK);
        BPopUpMenu* menu = LastMenu();
        if (menu == nullptr)
            return nullptr;
        return WaitForMenuWindow(menu);
    }

    BWindow* ClickTab(int32 tab) { return ClickBar(Middle(Layout().TabFrame(tab))); }

    BPopUpMenu* LastMenu()
    {
        if (!fWindow->Lock())
            return nullptr;
        BPopUpMenu* menu = fWindow->LastMenu();
        fWindow->Unlock();
        return menu;
    }

    static BWindow* WaitForMenuWindow(BMenu* menu)
    {
        BWindow* window = nullptr;
        // Generous: a thousand items take a while to draw under a sanitizer.
        WaitUntil([&] { return (window = MenuPrivate::WindowOf(menu)) != nullptr; }, 10000000);
        if (window != nullptr) {
            EXPECT_EQ(WindowTesting::WaitForIdle(window, 10000000), B_OK);
        }
        return window;
    }

    // The labels of a menu's items, "-" for a separator, a submenu's followed by its own in
    // brackets.
    static std::string Labels(BMenu* menu)
    {
        std::string labels;
        for (int32 index = 0; index < menu->CountItems(); index++) {
            BMenuItem* item = menu->ItemAt(index);
            if (index > 0)
                labels += ", ";
            if (dynamic_cast<BSeparatorItem*>(item) != nullptr) {
                labels += "-";
                continue;
            }
            labels += item->Label();
            if (item->Submenu() != nullptr)
                labels += " [" + Labels(item->Submenu()) + "]";
        }
        return labels;
    }

    // Chooses an item of an open level with a click on it.
    void ClickItem(BMenu* menu, int32 index)
    {
        BWindow* window = WaitForMenuWindow(menu);
        ASSERT_NE(window, nullptr);
        BRect frame = menu->ItemAt(index)->Frame();
        ASSERT_EQ(WindowTesting::Click(window, Middle(frame)), B_OK);
    }

    // Opens a tab's menu and chooses the item with that label, in a submenu when one is
    // named; beforeTheClick runs while the item is shown, just before the click on it.
    void Choose(const char* label, const char* submenuLabel = nullptr,
                const std::function<void()>& beforeTheClick = {})
    {
        ASSERT_NE(ClickTab(0), nullptr);
        BPopUpMenu* menu = LastMenu();
        BMenu* level = menu;
        if (submenuLabel != nullptr) {
            BMenuItem* superitem = menu->FindItem(submenuLabel);
            ASSERT_NE(superitem, nullptr) << submenuLabel;
            ClickItem(menu, menu->IndexOf(superitem));
            level = superitem->Submenu();
        }
        BMenuItem* item = level->FindItem(label);
        ASSERT_NE(item, nullptr) << label;
        if (beforeTheClick)
            beforeTheClick();
        ClickItem(level, level->IndexOf(item));
        EXPECT_TRUE(WaitUntil([&] { return MenuPrivate::WindowOf(menu) == nullptr; }));
    }

    void CloseMenu()
    {
        BPopUpMenu* menu = fWindow != nullptr ? LastMenu() : nullptr;
        for (int32 level = 0; menu != nullptr && level < 3; level++) {
            BWindow* window = MenuPrivate::WindowOf(menu);
            if (window == nullptr)
                break;
            const char escape[] = {B_ESCAPE, 0};
            WindowTesting::KeyPress(window, escape);
        }
    }

    SavedEnvironment fEnvironment;
};

TEST_F(DockMenuTest, AClickOnATabOpensTheApplicationsByCategoryThenPreferencesAndQuit)
{
    Open(true);
    BWindow* window = ClickTab(1);
    ASSERT_NE(window, nullptr) << "no menu opened";
    // The categories in the menu's order, the names sorted without regard to case, and
    // only the entries to show (ApplicationCatalogTest says which and why).
    EXPECT_EQ(Labels(LastMenu()),
              "Accessories [Archive Manager, Text Editor (mine)], Development [Vendor Tool], "
              "Internet [Web Browser], Multimedia [audio cutter, Music Player], "
              "System [system monitor], Other [Uncategorised], -, Preferences\xe2\x80\xa6, "
              "Quit");
    EXPECT_STREQ(window->Title(), TabMenu::kName);
    // A category opens its submenu, in a window of its own, beside the menu.
    BPopUpMenu* menu = LastMenu();
    ClickItem(menu, 0);
    BWindow* submenu = WaitForMenuWindow(menu->SubmenuAt(0));
    ASSERT_NE(submenu, nullptr);
    EXPECT_STREQ(submenu->Title(), "Accessories");
    EXPECT_EQ(submenu->Frame().left, window->Frame().right + 1);
}

TEST_F(DockMenuTest, WithoutApplicationsOnlyPreferencesAndQuit)
{
    OwnApplications();
    Open(true);
    ASSERT_NE(ClickTab(0), nullptr);
    EXPECT_EQ(Labels(LastMenu()), "Preferences\xe2\x80\xa6, Quit");
}

// The menu opens clear of the bar on the screen's side of it, where its tab starts (at the
// right edge it ends at the bar instead), and stays on the screen.
TEST_F(DockMenuTest, OpensBesideTheBarAtEachEdge)
{
    Open(true);
    const struct
    {
        const char* location;
        int32 tab;
    } cases[] = {{"bottom", 1}, {"top", 2}, {"left", 0}, {"right", 2}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.location);
        ASSERT_EQ(Send(SetDock("DockLocation", BString(testCase.location))), B_OK);
        BRect bar = Frame();
        BRect tab = Layout().TabFrame(testCase.tab).OffsetByCopy(bar.LeftTop());
        BWindow* window = ClickTab(testCase.tab);
        ASSERT_NE(window, nullptr);
        BRect menu = window->Frame();
        std::string location = testCase.location;
        if (location == "bottom") {
            EXPECT_EQ(menu.bottom, bar.top - 1);
            EXPECT_EQ(menu.left, tab.left);
        } else if (location == "top") {
            EXPECT_EQ(menu.top, bar.bottom + 1);
            EXPECT_EQ(menu.left, tab.left);
        } else if (location == "left") {
            EXPECT_EQ(menu.left, bar.right + 1);
            EXPECT_EQ(menu.top, tab.top);
        } else {
            EXPECT_EQ(menu.right, bar.left - 1);
            EXPECT_EQ(menu.top, tab.top);
        }
        EXPECT_TRUE(BScreen().Frame().Contains(menu));
        CloseMenu();
        ASSERT_TRUE(WaitUntil([&] { return MenuPrivate::WindowOf(LastMenu()) == nullptr; }));
    }
}

TEST_F(DockMenuTest, ChoosingAnApplicationStartsItWithoutItsFieldCodes)
{
    std::string applications = OwnApplications();
    std::string folder = fFolder.File("run");
    mkdir(folder.c_str(), 0700);
    WriteEntry(applications, "report.desktop", "Reporter",
               std::string(REPORT_LAUNCH) + " %U --verbose \"two words\" %f",
               "Path=" + folder + "\nCategories=Utility;\n");
    Open(true);
    Choose("Reporter", "Accessories");
    std::string report;
    ASSERT_TRUE(WaitUntil([&] { return !(report = ReadFile(folder + "/launched")).empty(); }))
        << "the program did not start";
    EXPECT_EQ(report.substr(0, report.find("parent")),
              "argument [--verbose]\nargument [two words]\n");
}

// Each way a start fails, changed or not after the menu showed the entry: said on standard
// error and in the request log, in one line that names the program and the cause, and the
// dock goes on answering and opening its menu.
TEST_F(DockMenuTest, AStartThatFailsIsSaidAndLoggedAndTheDockCarriesOn)
{
    std::string applications = OwnApplications();
    std::string text = fFolder.File("text");
    WriteFile(text, "text");
    std::string executableText = fFolder.File("executable-text");
    WriteFile(executableText, "text");
    chmod(executableText.c_str(), 0755);
    const std::string log = fFolder.File("log");
    ASSERT_EQ(fLog.Open(log.c_str()), B_OK);
    const struct
    {
        const char* name;
        std::string exec;
        std::string more;
        // What becomes of the entry while the menu shows it.
        std::function<void(const std::string& entry)> change;
        std::string problem;
    } cases[] = {
        {"Missing",
         "/nonexistent/program --flag",
         "",
         {},
         "/nonexistent/program is not there (B_ENTRY_NOT_FOUND)"},
        {"Nowhere",
         "no-such-program-anywhere",
         "",
         {},
         "no-such-program-anywhere is not on PATH (B_ENTRY_NOT_FOUND)"},
        {"Text", text, "", {}, text + " is not an executable file (B_ENTRY_NOT_FOUND)"},
        {"Executable text",
         executableText,
         "",
         {},
         executableText + " cannot be executed (B_NOT_ALLOWED)"},
        {"Elsewhere",
         REPORT_LAUNCH,
         "Path=/nonexistent/folder\n",
         {},
         std::string(REPORT_LAUNCH) +
             " cannot run in the folder /nonexistent/folder (B_ENTRY_NOT_FOUND)"},
        {"Emptied", REPORT_LAUNCH, "",
         [](const std::string& entry) {
             WriteFile(entry, "[Desktop Entry]\nType=Application\nName=Emptied\nExec=\n");
         },
         "the entry names no program (its Exec line is empty) (B_BAD_VALUE)"},
        {"Removed", REPORT_LAUNCH, "", [](const std::string& entry) { unlink(entry.c_str()); },
         "the entry cannot be read (B_ENTRY_NOT_FOUND)"},
    };
    for (const auto& testCase : cases) {
        std::string file = testCase.name;
        file.erase(std::remove(file.begin(), file.end(), ' '), file.end());
        WriteEntry(applications, file + ".desktop", testCase.name, testCase.exec, testCase.more);
    }
    Open(true);
    CapturedErrors errors(fFolder.File("errors"));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string file = testCase.name;
        file.erase(std::remove(file.begin(), file.end(), ' '), file.end());
        std::string entry = applications + "/" + file + ".desktop";
        Choose(testCase.name, "Other", [&] {
            if (testCase.change)
                testCase.change(entry);
        });
        // A removed entry has no name to give.
        std::string what =
            testCase.change && testCase.problem.find("cannot be read") != std::string::npos
                ? entry
                : std::string(testCase.name) + " (" + entry + ")";
        std::string line = "cannot start " + what + ": " + testCase.problem + "\n";
        EXPECT_TRUE(WaitUntil([&] {
            return ReadFile(log).find("note " + line) != std::string::npos &&
                   errors.Text().find("vantrel-dock: " + line) != std::string::npos;
        })) << ReadFile(log)
            << errors.Text();
        EXPECT_EQ(Send(GetDock("AutoHide")), B_OK);
    }
    EXPECT_NE(ClickTab(0), nullptr);
}

TEST_F(DockMenuTest, PreferencesStartsThePreferencesProgram)
{
    std::string bin = fFolder.File("bin");
    mkdir(bin.c_str(), 0700);
    std::string marker = fFolder.File("preferences-started");
    WriteFile(bin + "/vantrel-preferences", "#!/bin/sh\necho started >> " + marker + "\n");
    chmod((bin + "/vantrel-preferences").c_str(), 0755);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    Open(true);
    Choose("Preferences\xe2\x80\xa6");
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(marker) == "started\n"; })) << ReadFile(marker);

    // None to be found: said, and logged, and nothing else happens.
    setenv("PATH", fFolder.File("nothing").c_str(), 1);
    const std::string log = fFolder.File("log");
    ASSERT_EQ(fLog.Open(log.c_str()), B_OK);
    CapturedErrors errors(fFolder.File("errors"));
    Choose("Preferences\xe2\x80\xa6");
    const std::string line = "cannot start vantrel-preferences: vantrel-preferences is neither "
                             "beside the dock's program nor on PATH (B_ENTRY_NOT_FOUND)\n";
    EXPECT_TRUE(WaitUntil([&] {
        return errors.Text().find("vantrel-dock: " + line) != std::string::npos &&
               ReadFile(log).find("note " + line) != std::string::npos;
    })) << errors.Text()
        << ReadFile(log);
}

// Translucent only when the setting asks for it and a compositing manager blends it; the
// setting acts at the next menu opened.
TEST_F(DockMenuTest, TransparentMenusAreTranslucentOnlyWhereACompositingManagerRuns)
{
    Open(true);
    const struct
    {
        bool setting;
        bool compositing;
        bool translucent;
    } cases[] = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "TransparentMenus " << testCase.setting
                                        << ", compositing " << testCase.compositing);
        ASSERT_EQ(DisplayTesting::SetCompositingManager(testCase.compositing), B_OK);
        ASSERT_EQ(Send(SetDock("TransparentMenus", testCase.setting)), B_OK);
        BWindow* window = ClickTab(0);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Lock());
        bool translucent = BPrivate::DesktopIntegration::AppliedRoleOf(window).translucent;
        window->Unlock();
        EXPECT_EQ(translucent, testCase.translucent);
        // What shows: the menu's grey keeps alpha only when blended.
        rgb_color grey = {};
        ASSERT_EQ(WindowTesting::ReadPixel(window, BPoint(window->Bounds().right / 2, 2), &grey),
                  B_OK);
        EXPECT_EQ(grey.alpha < 255, testCase.translucent);
        CloseMenu();
        ASSERT_TRUE(WaitUntil([&] { return MenuPrivate::WindowOf(LastMenu()) == nullptr; }));
    }
}

TEST_F(DockMenuTest, TheDockAnswersWhileAMenuIsOpen)
{
    Open(true);
    ASSERT_NE(ClickTab(0), nullptr);
    EXPECT_EQ(Send(SetTab("Name", 0, BString("Renamed"))), B_OK);
    EXPECT_EQ(Send(GetDock("AutoHide")), B_OK);
    EXPECT_NE(MenuPrivate::WindowOf(LastMenu()), nullptr) << "the request closed the menu";
}

// While a menu holds the pointer the bar hears nothing of it; once the menu closes, the bar
// hides if the pointer has gone elsewhere, and stays if it is back on the bar.
TEST_F(DockMenuTest, AHidingBarStaysWhileItsMenuIsOpenAndHidesOnceItClosesElsewhere)
{
    Open(true);
    ASSERT_EQ(Send(SetDock("HideEffectDelay", (int32)100000)), B_OK);
    ASSERT_EQ(Send(SetDock("AutoHide", true)), B_OK);
    BRect shown = Frame();
    BPoint tab = Middle(Layout().TabFrame(0));
    MovePointer(tab);
    ASSERT_NE(ClickTab(0), nullptr);
    // Far from the bar, with the menu open: it stays.
    BPoint away(300 - shown.left, 100 - shown.top);
    ASSERT_EQ(WindowTesting::MouseMoved(fWindow, away, 0), B_OK);
    snooze(600000);
    EXPECT_EQ(Frame(), shown);

    // Closed by a click there: it hides.
    ASSERT_EQ(WindowTesting::Click(fWindow, away), B_OK);
    ASSERT_TRUE(WaitUntil([&] { return MenuPrivate::WindowOf(LastMenu()) == nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return Frame() != shown; }, 3000000)) << "the bar never hid";

    // Back on the bar, opened and closed with Escape there: it stays.
    MovePointer(BPoint(tab.x, Layout().HiddenFrame().Height() - 1));
    ASSERT_TRUE(WaitUntil([&] { return Frame() == shown; }));
    MovePointer(tab);
    ASSERT_NE(ClickTab(0), nullptr);
    CloseMenu();
    ASSERT_TRUE(WaitUntil([&] { return MenuPrivate::WindowOf(LastMenu()) == nullptr; }));
    snooze(600000);
    EXPECT_EQ(Frame(), shown);
}

TEST_F(DockMenuTest, TheOverflowMarkOpensTheHiddenTabsEachWithItsMenu)
{
    OwnApplications();
    Open(true);
    for (int32 tab = 3; tab < 14; tab++)
        ASSERT_EQ(Send(CreateTab()), B_OK);
    ASSERT_EQ(Send(SetDock("DockLocation", BString("left"))), B_OK);
    DisplayTesting::SetScreenSize(1024, 200);
    ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    DockLayout layout = Layout();
    ASSERT_TRUE(layout.Overflows());
    int32 shown = layout.CountShownTabs();
    ASSERT_NE(ClickBar(Middle(layout.OverflowFrame())), nullptr) << "the mark opened nothing";
    std::string expected;
    for (int32 tab = shown; tab < 14; tab++) {
        expected += (tab > shown ? ", Tab " : "Tab ") + std::to_string(tab + 1) +
                    " [Preferences\xe2\x80\xa6, Quit]";
    }
    EXPECT_EQ(Labels(LastMenu()), expected);
}

// Hostile folders: a thousand entries, names of ten thousand characters, broken Exec lines,
// a folder that links to itself, a file the dock cannot read. The menu opens all the same,
// on the screen, with what can be shown.
TEST_F(DockMenuTest, OpensOnTheScreenWhateverTheFoldersHold)
{
    std::string applications = OwnApplications();
    for (int32 index = 0; index < 1000; index++) {
        char file[32];
        snprintf(file, sizeof(file), "many-%04d.desktop", (int)index);
        WriteEntry(applications, file, std::string("Program ") + file, "true",
                   "Categories=Game;\n");
    }
    WriteEntry(applications, "long.desktop", std::string(10000, 'L'), "true",
               "Categories=Office;\n");
    WriteEntry(applications, "open-quote.desktop", "Open quote", "\"true");
    WriteEntry(applications, "bad-code.desktop", "Bad code", "true %z");
    WriteEntry(applications, "only-codes.desktop", "Only codes", "%U %f");
    ASSERT_EQ(symlink(applications.c_str(), (applications + "/loop").c_str()), 0);
    WriteEntry(applications, "secret.desktop", "Secret", "true");
    chmod((applications + "/secret.desktop").c_str(), 0);
    bool secretReadable = access((applications + "/secret.desktop").c_str(), R_OK) == 0;

    Open(true);
    BWindow* window = ClickTab(0);
    ASSERT_NE(window, nullptr);
    BPopUpMenu* menu = LastMenu();
    ASSERT_EQ(menu->CountItems(), secretReadable ? 6 : 5) << Labels(menu);
    EXPECT_STREQ(menu->ItemAt(0)->Label(), "Games");
    EXPECT_EQ(menu->SubmenuAt(0)->CountItems(), 1000);
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "Office");
    EXPECT_TRUE(BScreen().Frame().Contains(window->Frame()));

    // The long name is cut short, and its submenu stays on the screen.
    ClickItem(menu, 1);
    BWindow* office = WaitForMenuWindow(menu->SubmenuAt(1));
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(BScreen().Frame().Contains(office->Frame()));
    EXPECT_LE(office->Frame().Width(), TabMenu::kMaxLabelWidth + 100);
}

TEST_F(DockMenuTest, TheInvisiblePeerOpensNoMenu)
{
    Open(false);
    WindowTesting::Click(fWindow, BPoint(50, 15));
    snooze(100000);
    EXPECT_EQ(LastMenu(), nullptr);
    EXPECT_EQ(WindowTesting::InputGrabWindow(), nullptr);
}

} // namespace
