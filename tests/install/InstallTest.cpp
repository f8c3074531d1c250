// `cmake --install` into a temporary folder, as `make install DESTDIR=...` does, and what a
// person's desktop then finds there: programs that run, entries the desktop's validator
// accepts, icons of the right sizes taken from the programs, manual pages that render.
#include <gtest/gtest.h>

#include <Resources.h>

#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <ApplicationIcon.h>
#include <PngFile.h>

#include "DesktopEntry.h"
#include "ExecCommandLine.h"
#include "InstallLayout.h"

namespace {

const std::string kBinaryDir = BE_BINARY_DIR;

// One installation for the whole program, under the prefix /usr.
class InstallTest : public testing::Test
{
protected:
    // Runs once, before the first test of the suite, because an installation is slow to repeat and
    // the tests only read it. The folder has to exist before Install is given its path. The result
    // is merely stored here; SetUp judges it.
    static void SetUpTestSuite()
    {
        sDestination = new TemporaryFolder("install-test");
        sInstall = new CommandResult(Install(sDestination->Path(), "/usr"));
    }

    static void TearDownTestSuite()
    {
        delete sInstall;
        delete sDestination;
    }

    // A fatal failure in SetUp keeps the test's body from running, so a failed installation is
    // reported with the command's own output instead of as a series of missing files.
    void SetUp() override
    {
        ASSERT_EQ(sInstall->exitStatus, 0) << sInstall->output << sInstall->errors;
    }

    // DESTDIR goes in front of the prefix only when files are written: with the destination /tmp/x
    // and the prefix /usr, a program lands in /tmp/x/usr/bin. The adjacent string literals around
    // CMAKE_COMMAND join into one while compiling, so the macro has to be a literal too.
    static CommandResult Install(const std::string& destination, const std::string& prefix)
    {
        return RunCommand("DESTDIR='" + destination + "' '" CMAKE_COMMAND "' --install '" +
                          kBinaryDir + "' --prefix '" + prefix + "'");
    }

    // Turns a path as the installed system would see it into the place where the file lies during
    // the test: "/usr/bin/listres" becomes the temporary folder followed by "/usr/bin/listres".
    static std::string Installed(const std::string& path) { return sDestination->Path() + path; }

    static TemporaryFolder* sDestination;
    static CommandResult* sInstall;
};

TemporaryFolder* InstallTest::sDestination = NULL;
CommandResult* InstallTest::sInstall = NULL;

TEST_F(InstallTest, LaysOutExactlyTheProgramsEntriesIconsAndPages)
{
    // Comparing whole sets makes a surplus file fail as surely as a missing one. With the prefix
    // /usr the autostart entry belongs in /etc, outside the prefix.
    EXPECT_EQ(FilesBelow(sDestination->Path()), ExpectedFiles("/usr", "/etc/xdg/autostart"));
    for (const char* program : {"vantrel-preferences", "vantrel-dock", "bescript", "listres"}) {
        struct stat info;
        ASSERT_EQ(stat(Installed(std::string("/usr/bin/") + program).c_str(), &info), 0);
        // The mask drops the file type from the mode, so a regular file's 0100755 is compared as
        // 0755.
        EXPECT_EQ(info.st_mode & 0777, 0755u) << program;
    }
}

TEST_F(InstallTest, HonoursAnotherPrefix)
{
    // This test makes an installation of its own, so the one the other tests share keeps its /usr
    // layout.
    TemporaryFolder destination;
    CommandResult install = Install(destination.Path(), "/opt/vantrel");
    ASSERT_EQ(install.exitStatus, 0) << install.errors;
    // Outside /usr the autostart entry stays below the prefix, as GNUInstallDirs has it.
    EXPECT_EQ(FilesBelow(destination.Path()),
              ExpectedFiles("/opt/vantrel", "/opt/vantrel/etc/xdg/autostart"));
    std::string entry = ReadFile(destination.Path() +
                                 "/opt/vantrel/share/applications/vantrel-preferences.desktop");
    // The newlines on both sides make this match a complete line. The path holds the prefix but
    // not the temporary folder, since DESTDIR must not leak into what the entry says.
    EXPECT_NE(entry.find("\nExec=/opt/vantrel/bin/vantrel-preferences\n"), std::string::npos)
        << entry;
}

TEST_F(InstallTest, InstalledProgramsRunAndCarryTheirResources)
{
    CommandResult help = RunCommand("'" + Installed("/usr/bin/vantrel-dock") + "' --help");
    EXPECT_EQ(help.exitStatus, 0) << help.errors;
    EXPECT_NE(help.output.find("application/x-vnd.Be-TSKB"), std::string::npos);
    help = RunCommand("'" + Installed("/usr/bin/bescript") + "' --help");
    EXPECT_EQ(help.exitStatus, 0) << help.errors;

    // One installed program inspects another here: the command succeeds only if listres runs, and
    // the string is found only if the preferences program still holds it.
    CommandResult listing = RunCommand("'" + Installed("/usr/bin/listres") + "' '" +
                                       Installed("/usr/bin/vantrel-preferences") + "'");
    EXPECT_EQ(listing.exitStatus, 0) << listing.errors;
    EXPECT_NE(listing.output.find("application/x-vnd.Deskbar-Preferences"), std::string::npos)
        << listing.output;
}

TEST_F(InstallTest, DesktopEntriesAreValidAndStartTheInstalledPrograms)
{
    struct Entry
    {
        const char* path;
        const char* program;
        const char* arguments;
    } entries[] = {
        {"/usr/share/applications/vantrel-preferences.desktop", "vantrel-preferences", ""},
        {"/usr/share/applications/vantrel-dock.desktop", "vantrel-dock", "--show"},
        {"/etc/xdg/autostart/vantrel-dock.desktop", "vantrel-dock", "--show"},
    };
    for (const Entry& installed : entries) {
        SCOPED_TRACE(installed.path);
        CommandResult validation =
            RunCommand("desktop-file-validate '" + Installed(installed.path) + "'");
        EXPECT_EQ(validation.exitStatus, 0);
        // Not even a hint.
        EXPECT_EQ(validation.output + validation.errors, "");

        DesktopEntry entry;
        ASSERT_EQ(entry.SetTo(Installed(installed.path).c_str(), ""), B_OK);
        std::vector<std::string> arguments;
        // Parse splits the Exec line into the program and its arguments: "/usr/bin/vantrel-dock
        // --show" gives the path at index 0 and "--show" at index 1.
        ASSERT_EQ(ExecCommandLine::Parse(entry.Exec(), &arguments), B_OK);
        std::string program = std::string("/usr/bin/") + installed.program;
        EXPECT_EQ(arguments[0], program);
        EXPECT_EQ(entry.TryExec(), program);
        // The entry names the path of a real installation, so the temporary folder is put in front
        // before looking for the file.
        EXPECT_EQ(access(Installed(program).c_str(), X_OK), 0);
        std::string rest;
        // Joins what follows the program into one string. The space goes before every argument but
        // the first of them, so none is left at either end.
        for (size_t i = 1; i < arguments.size(); i++)
            rest += (i > 1 ? " " : "") + arguments[i];
        EXPECT_EQ(rest, installed.arguments);
        // The icon it names is in the theme.
        EXPECT_EQ(
            access(
                Installed("/usr/share/icons/hicolor/32x32/apps/" + entry.Icon() + ".png").c_str(),
                R_OK),
            0)
            << entry.Icon();
    }
}

TEST_F(InstallTest, IconsArePngsOfTheProgramsOwnIcons)
{
    for (const char* program : {"vantrel-preferences", "vantrel-dock"}) {
        BResources resources;
        ASSERT_EQ(resources.SetTo(Installed(std::string("/usr/bin/") + program).c_str()), B_OK);
        for (int32 size : {16, 32}) {
            SCOPED_TRACE(std::string(program) + " " + std::to_string(size));
            std::string path = Installed("/usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                                         std::to_string(size) + "/apps/" + program + ".png");
            std::string file = ReadFile(path);
            // A PNG starts with 8 bytes of signature and a 25-byte IHDR chunk: length 4, type 4,
            // data 13, checksum 4. That makes 33, and more must follow. The chunk's data starts at
            // 16 with width and height in 4 bytes each, then the bit depth at 24 and the colour
            // type at 25. A file that is missing reads as an empty string and stops here, before
            // those bytes are indexed.
            ASSERT_GT(file.size(), 33u);
            EXPECT_EQ(file.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
            // Colour type 6: with alpha, for the icons' transparent corners.
            EXPECT_EQ(file[25], 6);

            std::vector<uint32> pixels, expected;
            int32 width = 0, height = 0;
            ASSERT_EQ(BPrivate::ReadPNG(path.c_str(), &pixels, &width, &height), B_OK);
            EXPECT_EQ(width, size);
            EXPECT_EQ(height, size);
            // The expected pixels come from the resources of the installed program itself, so the
            // comparison catches an icon file that has the right size but a different picture.
            ASSERT_EQ(BPrivate::GetIcon(&resources, size, &expected), B_OK);
            EXPECT_EQ(pixels, expected);
        }
    }
}

// The options a text names, "--name" at the start of a line or after a space.
std::set<std::string> OptionsIn(const std::string& text)
{
    std::set<std::string> options;
    // The first group demands a line start, white space or "[" before the dashes, so "[--show]"
    // counts and the dashes inside "a--b" do not. The name ends at the first character that is
    // neither a small letter nor a dash: "--size=32" would give "--size".
    std::regex option("(^|[\\s\\[])(--[a-z][a-z-]*)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option);
         match != std::sregex_iterator(); ++match) {
        // Group 2 is the option without the character before it. The set keeps an option once
        // however often the text mentions it.
        options.insert((*match)[2].str());
    }
    return options;
}

// The OPTIONS section of a rendered page: up to the next heading, which starts a line.
std::string OptionsSection(const std::string& page)
{
    // With a newline on each side, only a line that consists of the heading matches, not the word
    // within a sentence.
    size_t start = page.find("\nOPTIONS\n");
    if (start == std::string::npos)
        return "";
    // Skips the 9 characters just found: a newline, the 7 letters of OPTIONS and another newline.
    start += 9;
    // The text of a rendered section is indented, so a capital directly after a newline belongs to
    // a heading. If none follows, the section runs to the end of the page.
    std::regex heading("\n[A-Z]");
    std::smatch match;
    std::string rest = page.substr(start);
    return std::regex_search(rest, match, heading) ? rest.substr(0, match.position(0)) : rest;
}

TEST_F(InstallTest, ManualPagesRenderAndListTheOptionsOfHelp)
{
    struct Page
    {
        const char* program;
        // Asking the preferences window for help would open it: it takes no options.
        bool hasHelp;
    } pages[] = {{"vantrel-dock", true},
                 {"bescript", true},
                 {"listres", true},
                 {"vantrel-preferences", false}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.program);
        std::string path = Installed(std::string("/usr/share/man/man1/") + page.program + ".1");
        // A locale every Debian system has, so that man has nothing to say about the one the
        // tests run in.
        CommandResult rendered =
            RunCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '" + path + "'");
        EXPECT_EQ(rendered.exitStatus, 0);
        // --warnings has the formatter report its complaints on standard error, so an empty one
        // means that the page's markup raised none.
        EXPECT_EQ(rendered.errors, "");
        // man indents the text of a section by seven spaces, so this asks for the program's name
        // at the very start of the NAME section.
        EXPECT_NE(rendered.output.find("\nNAME\n       " + std::string(page.program) + " - "),
                  std::string::npos)
            << rendered.output;

        std::set<std::string> helpOptions;
        if (page.hasHelp) {
            CommandResult help =
                RunCommand("'" + Installed(std::string("/usr/bin/") + page.program) + "' --help");
            ASSERT_EQ(help.exitStatus, 0);
            helpOptions = OptionsIn(help.output);
            // The page has to document --help itself, whether or not the help text mentions it.
            // For the program that is not asked, the set stays empty, and its page must have the
            // section without naming any option there.
            helpOptions.insert("--help");
        }
        std::string section = OptionsSection(rendered.output);
        EXPECT_NE(section, "");
        // Equality works in both directions: an option missing from the page fails, and so does
        // one the program's help does not know.
        EXPECT_EQ(OptionsIn(section), helpOptions) << section;
    }
}

} // namespace
