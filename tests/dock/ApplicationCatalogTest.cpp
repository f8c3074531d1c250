/*
 * Checks ApplicationCatalog against a fixed fixture tree, for grouping, sorting, shadowing and
 * translation, and against fresh temporary folders, for cases that create or change files. A scan
 * takes its folders, desktops and locale from an Environment value, so a test can choose them
 * without touching the process's variables. Menus are compared as text, which covers labels, group
 * order and entry order in one string. The last test instead sets the real variables to see how
 * they are turned into an Environment, and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ApplicationCatalog.h"
#include "TemporaryFolder.h"

namespace {

const std::string kXdg = BE_SOURCE_DIR "/tests/dock/fixtures/xdg/";

// The menu as text: one line per group, "Label: Name, Name".
std::string MenuOf(const ApplicationCatalog& catalog)
{
    std::string menu;
    for (const ApplicationCatalog::Group& group : catalog.Groups()) {
        menu += group.label + ":";
        for (size_t i = 0; i < group.entries.size(); i++)
            menu += (i == 0 ? " " : ", ") + group.entries[i].Name();
        menu += "\n";
    }
    return menu;
}

ApplicationCatalog::Environment FixtureEnvironment(std::vector<std::string> desktops,
                                                   const char* locale)
{
    ApplicationCatalog::Environment environment;
    // The order is the precedence: an entry under home wins over the one with the same name under
    // system.
    environment.dataFolders = {kXdg + "home", kXdg + "local", kXdg + "missing", kXdg + "system"};
    environment.currentDesktops = desktops;
    environment.locale = locale;
    environment.searchPath = "/usr/bin:/bin";
    return environment;
}

TEST(ApplicationCatalog, GroupsTheEntriesToShowByMainCategory)
{
    ApplicationCatalog catalog;
    catalog.Scan(FixtureEnvironment({"GNOME"}, "C"));
    // The user's editor shadows the system's; a user's Hidden entry removes the system's
    // game; vendor/tool.desktop is vendor-tool.desktop and shadows the later one; Audio
    // counts as AudioVideo; names sort without regard to case; and no entry that is a link,
    // NoDisplay, without or with a broken Exec, for other desktops, or whose TryExec is
    // missing is shown.
    EXPECT_EQ(MenuOf(catalog), "Accessories: Archive Manager, Text Editor (mine)\n"
                               "Development: Vendor Tool\n"
                               "Internet: Web Browser\n"
                               "Multimedia: audio cutter, Music Player\n"
                               "System: system monitor\n"
                               "Other: Uncategorised\n");
    // The sum of the groups above: 2 + 1 + 1 + 2 + 1 + 1.
    EXPECT_EQ(catalog.CountApplications(), 8);
    // A group keeps the category's own name beside the label shown: Accessories is Utility,
    // Multimedia is AudioVideo, and Other has an empty category.
    EXPECT_EQ(catalog.Groups()[0].category, "Utility");
    EXPECT_EQ(catalog.Groups()[3].category, "AudioVideo");
    EXPECT_EQ(catalog.Groups()[5].category, "");
    // Index 1 because Archive Manager sorts first. The path shows that the entry really came from
    // the user's folder.
    EXPECT_EQ(catalog.Groups()[0].entries[1].Path(), kXdg + "home/applications/editor.desktop");
}

TEST(ApplicationCatalog, FollowsTheCurrentDesktopAndLocale)
{
    ApplicationCatalog catalog;
    // An entry limited to one desktop is shown if any desktop in the list matches, so XFCE counts
    // although it comes second. The locale picks the Swiss name here, and the general German one
    // in the second scan below.
    catalog.Scan(FixtureEnvironment({"X-Custom", "XFCE"}, "de_CH.UTF-8"));
    std::string menu = MenuOf(catalog);
    EXPECT_NE(menu.find("Settings: Not In GNOME, Only In XFCE\n"), std::string::npos) << menu;
    EXPECT_NE(menu.find("Multimedia: audio cutter, Musigspieler\n"), std::string::npos) << menu;

    // Scanning again replaces the earlier result. With no current desktop, the entry only for XFCE
    // goes and the one merely barred from GNOME stays; the newline in the searched text proves
    // that nothing follows it in the group.
    catalog.Scan(FixtureEnvironment({}, "de_DE.UTF-8"));
    menu = MenuOf(catalog);
    EXPECT_NE(menu.find("Settings: Not In GNOME\n"), std::string::npos) << menu;
    EXPECT_NE(menu.find("Musikspieler"), std::string::npos) << menu;
}

TEST(ApplicationCatalog, FilesEntriesUnderTheirFirstMainCategory)
{
    struct Case
    {
        const char* categories;
        // Empty when no listed category is a main one. Otherwise the order in the entry decides:
        // GTK is passed over, then Utility is taken before Development is reached.
        const char* main;
    } cases[] = {{"GTK;Utility;Development;", "Utility"},
                 {"Video;AudioVideo;", "AudioVideo"},
                 {"Audio;", "AudioVideo"},
                 {"Game;ActionGame;", "Game"},
                 {"X-Mine;Science;Math;", "Science"},
                 {"Monitor;", ""},
                 {"", ""}};
    for (const Case& entryCase : cases) {
        DesktopEntry entry;
        ASSERT_EQ(entry.SetToText(std::string("[Desktop Entry]\nCategories=") +
                                      entryCase.categories + "\n",
                                  ""),
                  B_OK);
        EXPECT_EQ(ApplicationCatalog::MainCategoryOf(entry), entryCase.main)
            << entryCase.categories;
    }
}

class ApplicationCatalogFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test works on
        // "/applications", the path an empty folder name would give.
        ASSERT_FALSE(fFolder.empty());
        fApplications = fFolder + "/applications";
        ASSERT_EQ(mkdir(fApplications.c_str(), 0700), 0);
    }

    // Replaces a file of that name. The stream is a temporary, closed at the end of the statement,
    // so the text is on disk before the next step. Name and Exec are both the program, so the menu
    // tells which contents were read.
    void WriteEntry(const std::string& name, const std::string& program)
    {
        std::ofstream(fApplications + "/" + name)
            << "[Desktop Entry]\nType=Application\nName=" << program << "\nExec=" << program
            << "\n";
    }

    // Must stay above fFolder: members are initialised in the order of their declaration, and
    // fFolder copies this one's path.
    TemporaryFolder fTemporary{"catalog-test"};
    const std::string fFolder = fTemporary.Path();
    std::string fApplications;
};

TEST_F(ApplicationCatalogFolderTest, SurvivesFoldersThatLoopAndFilesThatAreNotEntries)
{
    WriteEntry("good.desktop", "good");
    // Opening a FIFO for reading waits for a writer, and none ever comes: a scan that opened it
    // plainly would hang.
    ASSERT_EQ(mkfifo((fApplications + "/fifo.desktop").c_str(), 0600), 0);
    // This one opens but has no end, so reading it whole would never finish.
    ASSERT_EQ(symlink("/dev/zero", (fApplications + "/zero.desktop").c_str()), 0);
    // Followed blindly, this link would offer good.desktop again as loop/good.desktop, then as
    // loop/loop/good.desktop, and so on.
    ASSERT_EQ(symlink(fApplications.c_str(), (fApplications + "/loop").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent", (fApplications + "/dangling.desktop").c_str()), 0);
    ASSERT_EQ(mkdir((fApplications + "/folder.desktop").c_str(), 0700), 0);
    std::ofstream(fApplications + "/.hidden.desktop") << "[Desktop Entry]\nName=dot\nExec=dot\n";

    ApplicationCatalog::Environment environment;
    // The same folder twice, as when XDG_DATA_DIRS names the data home again.
    environment.dataFolders = {fFolder, fFolder};
    ApplicationCatalog catalog;
    catalog.Scan(environment);
    // The folder is read once, not again through the link to itself.
    EXPECT_EQ(MenuOf(catalog), "Other: good\n");
}

// The dock keeps its catalogue between two openings of a menu, and reads it again only when
// a folder or an entry changed: each change here must show at the next opening.
TEST_F(ApplicationCatalogFolderTest, IsCurrentUntilAFolderOrAnEntryChanges)
{
    std::string later = fFolder + "/later";
    ApplicationCatalog::Environment environment;
    environment.dataFolders = {fFolder, later};
    ApplicationCatalog catalog;
    EXPECT_FALSE(catalog.IsCurrent(environment)) << "never read";

    WriteEntry("first.desktop", "first");
    // The changes build on one another, so their order matters. Starting from "first", they add
    // "second", grow and then replace first.desktop, remove "second", and add vendor/tool.desktop
    // and an empty applications folder. That leaves FIRST and tool for the menu checked at the
    // end.
    const struct
    {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"an entry added", [&] { WriteEntry("second.desktop", "second"); }},
        {"an entry grown in place",
         [&] { std::ofstream(fApplications + "/first.desktop", std::ios::app) << "Comment=x\n"; }},
        {"an entry replaced by another file",
         [&] {
             // Written under a name that does not end in .desktop and then renamed over the entry,
             // so the entry becomes a different file instead of being rewritten in place.
             WriteEntry("first.tmp", "FIRST");
             rename((fApplications + "/first.tmp").c_str(),
                    (fApplications + "/first.desktop").c_str());
         }},
        {"an entry removed", [&] { unlink((fApplications + "/second.desktop").c_str()); }},
        {"a subfolder with an entry",
         [&] {
             mkdir((fApplications + "/vendor").c_str(), 0700);
             std::ofstream(fApplications + "/vendor/tool.desktop")
                 << "[Desktop Entry]\nType=Application\nName=tool\nExec=tool\n";
         }},
        {"a data folder that was missing",
         [&] { mkdir(later.c_str(), 0700), mkdir((later + "/applications").c_str(), 0700); }},
    };
    for (const auto& change : changes) {
        // Scanning before each change makes it the only difference from what the catalogue last
        // read, so the second check below cannot pass because of an earlier change.
        catalog.Scan(environment);
        EXPECT_TRUE(catalog.IsCurrent(environment)) << "before " << change.change;
        change.make();
        EXPECT_FALSE(catalog.IsCurrent(environment)) << change.change;
    }
    catalog.Scan(environment);
    EXPECT_EQ(MenuOf(catalog), "Other: FIRST, tool\n");
    EXPECT_TRUE(catalog.IsCurrent(environment));
}

TEST_F(ApplicationCatalogFolderTest, TakesItsFoldersFromTheEnvironment)
{
    const char* names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME", "XDG_CURRENT_DESKTOP",
                           "LC_ALL",        "LC_MESSAGES",   "LANG", "PATH"};
    // The flag tells a variable that was unset from one that was empty, so that each is restored
    // as it was. The values are copied because setenv() may invalidate what getenv() returned.
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* name : names) {
        const char* value = getenv(name);
        saved.push_back({value != NULL ? value : "", value != NULL});
    }

    setenv("XDG_DATA_HOME", fFolder.c_str(), 1);
    // The relative item and the empty one between the two colons are dropped. The absolute ones
    // are kept as written, trailing slash included, and follow the data home.
    setenv("XDG_DATA_DIRS", "relative/share::/first:/second/", 1);
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    // LC_ALL unset and LC_MESSAGES empty both count as not given, so the locale comes from LANG.
    unsetenv("LC_ALL");
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("PATH", "/somewhere", 1);
    ApplicationCatalog::Environment environment = ApplicationCatalog::Environment::FromProcess();
    EXPECT_EQ(environment.dataFolders, (std::vector<std::string>{fFolder, "/first", "/second/"}));
    EXPECT_EQ(environment.currentDesktops, (std::vector<std::string>{"ubuntu", "GNOME"}));
    EXPECT_EQ(environment.locale, "fr_FR.UTF-8");
    EXPECT_EQ(environment.searchPath, "/somewhere");

    // Relative or missing: the XDG defaults.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_DATA_DIRS");
    environment = ApplicationCatalog::Environment::FromProcess();
    EXPECT_EQ(
        environment.dataFolders,
        (std::vector<std::string>{"/home/someone/.local/share", "/usr/local/share", "/usr/share"}));

    // Entry i of saved belongs to names[i]. The checks above are EXPECTs, so a mismatch still
    // reaches this loop and later tests get their variables back.
    for (size_t i = 0; i < saved.size(); i++) {
        if (saved[i].second)
            setenv(names[i], saved[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

} // namespace
