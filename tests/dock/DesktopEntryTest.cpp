/*
 * Checks how DesktopEntry turns desktop entry text into keys, strings, lists, booleans and a
 * localised name, and what it refuses. Most tests hand text straight to SetToText through one
 * helper, so they need no file. The locale cases run one fixed text against a table of locales.
 * The last fixture goes through SetTo instead, with real files, a FIFO and a symlink in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Errors.h>

#include "DesktopEntry.h"
#include "TemporaryFolder.h"

namespace {

// EXPECT and not ASSERT, since ASSERT needs a function returning void; after a failed parse the
// caller's own checks still run.
DesktopEntry EntryOf(const std::string& text, const char* locale = "")
{
    DesktopEntry entry;
    EXPECT_EQ(entry.SetToText(text, locale), B_OK) << text;
    return entry;
}

TEST(DesktopEntry, ReadsTheKeysOfItsOwnGroupOnly)
{
    // The group line and Type end in CR LF, the rest in LF alone; Type must come out without the
    // CR.
    DesktopEntry entry = EntryOf("# comment\n"
                                 "\n"
                                 "[Desktop Entry]\r\n"
                                 "Type=Application\r\n"
                                 "Name = Spaced  \n"
                                 "Exec=first\n"
                                 "Exec=second\n"
                                 "Bad Key=x\n"
                                 "=no key\n"
                                 "no equals sign\n"
                                 "Icon[=broken\n"
                                 "[Desktop Action new]\n"
                                 "Name=New window\n"
                                 "Terminal=true\n"
                                 "[Desktop Entry]\n"
                                 "NoDisplay=true\n");
    EXPECT_EQ(entry.Type(), "Application");
    // Spaces round '=' are not part of the value; those after it are.
    EXPECT_EQ(entry.Name(), "Spaced  ");
    // A key given twice: the first counts.
    EXPECT_EQ(entry.Exec(), "first");
    EXPECT_FALSE(entry.HasKey("Bad Key"));
    EXPECT_FALSE(entry.HasKey("Icon[")) << "a key with a broken locale";
    // Keys of other groups, and of a second group of the entry's name, are not the entry's.
    EXPECT_FALSE(entry.RunsInTerminal());
    EXPECT_FALSE(entry.IsNoDisplay());
}

TEST(DesktopEntry, RefusesTextThatIsNotAnEntry)
{
    // In the last text the entry's group is there but not first, which is refused just like having
    // none.
    for (const char* text : {"", "# only a comment\n", "Name=Before any group\n",
                             "[Other Group]\n[Desktop Entry]\nName=Late\n"}) {
        DesktopEntry entry;
        EXPECT_EQ(entry.SetToText(text, ""), B_BAD_VALUE) << text;
        EXPECT_EQ(entry.InitCheck(), B_BAD_VALUE) << text;
        EXPECT_FALSE(entry.HasKey("Name")) << text;
    }
}

TEST(DesktopEntry, ResolvesStringEscapesAndKeepsOtherBackslashes)
{
    // The compiler halves the backslashes first: the Comment line reaches the parser as
    // a\sb\tc\nd\re\\f, and the Exec line holds \\" and \$.
    DesktopEntry entry = EntryOf("[Desktop Entry]\n"
                                 "Comment=a\\sb\\tc\\nd\\re\\\\f\n"
                                 "Exec=sh -c \"echo \\\\\"hi\\\\\"\" \\$HOME\n"
                                 "Trailing=end\\\n");
    EXPECT_EQ(entry.String("Comment"), "a b\tc\nd\re\\f");
    // The Exec line's own quoting reads what is left: \" and \$ stay for it.
    EXPECT_EQ(entry.Exec(), "sh -c \"echo \\\"hi\\\"\" \\$HOME");
    // A lone backslash at the end of a value has nothing to escape and stays.
    EXPECT_EQ(entry.String("Trailing"), "end\\");
    EXPECT_EQ(entry.String("Missing", "fallback"), "fallback");
}

TEST(DesktopEntry, SplitsListsOnUnescapedSemicolons)
{
    DesktopEntry entry = EntryOf("[Desktop Entry]\n"
                                 "Categories=Utility;;TextEditor;\n"
                                 "Keywords=a\\;b;c\\sd;back\\\\;last\n"
                                 "Empty=\n");
    // The empty item between the two semicolons and the one after the last are dropped.
    EXPECT_EQ(entry.Categories(), (std::vector<std::string>{"Utility", "TextEditor"}));
    // The parser sees a\;b;c\sd;back\\;last. In back\\; the two backslashes pair up, so the
    // semicolon after them still separates.
    EXPECT_EQ(entry.StringList("Keywords"),
              (std::vector<std::string>{"a;b", "c d", "back\\", "last"}));
    // An empty value gives no items, not one empty item.
    EXPECT_TRUE(entry.StringList("Empty").empty());
    EXPECT_TRUE(entry.StringList("Missing").empty());
}

TEST(DesktopEntry, ReadsBooleansStrictly)
{
    DesktopEntry entry = EntryOf("[Desktop Entry]\nHidden=true\nNoDisplay=True\nTerminal=1\n");
    // Only the exact lower-case word counts: True and 1 both read as false.
    EXPECT_TRUE(entry.IsHidden());
    EXPECT_FALSE(entry.IsNoDisplay());
    EXPECT_FALSE(entry.RunsInTerminal());
    EXPECT_TRUE(entry.Boolean("Missing", true));
}

struct LocaleCase
{
    const char* locale;
    const char* name;
};

class DesktopEntryLocaleTest : public testing::TestWithParam<LocaleCase>
{
};

TEST_P(DesktopEntryLocaleTest, PicksTheBestLocalisedName)
{
    const char* kText = "[Desktop Entry]\n"
                        "Name=Plain\n"
                        "Name[sr]=Serbian\n"
                        "Name[sr@latin]=Serbian Latin\n"
                        "Name[sr_RS]=Serbian of Serbia\n"
                        "Name[sr_RS@latin]=Serbian Latin of Serbia\n"
                        "Name[de]=German\n"
                        "Name[pt_BR]=Brazilian\n";
    EXPECT_EQ(EntryOf(kText, GetParam().locale).Name(), GetParam().name) << GetParam().locale;
}

// The encoding plays no part in the match. sr_ME@latin finds no entry for its country and falls
// back to sr@latin, whereas pt_PT must not borrow pt_BR and ends at the plain name.
INSTANTIATE_TEST_SUITE_P(
    Locales, DesktopEntryLocaleTest,
    testing::Values(LocaleCase{"", "Plain"}, LocaleCase{"C", "Plain"}, LocaleCase{"POSIX", "Plain"},
                    LocaleCase{"sr_RS.UTF-8@latin", "Serbian Latin of Serbia"},
                    LocaleCase{"sr_RS.UTF-8", "Serbian of Serbia"},
                    LocaleCase{"sr_ME@latin", "Serbian Latin"}, LocaleCase{"sr_ME", "Serbian"},
                    LocaleCase{"de_AT.UTF-8", "German"}, LocaleCase{"pt_PT", "Plain"},
                    LocaleCase{"pt_BR.ISO-8859-1", "Brazilian"},
                    LocaleCase{"fr_FR.UTF-8", "Plain"}));

class DesktopEntryFileTest : public testing::Test
{
protected:
    // With an empty folder the paths below would start at the root, so the test body must not run.
    void SetUp() override { ASSERT_FALSE(fFolder.empty()); }

    // Must stay declared before fFolder, which is initialised from it.
    TemporaryFolder fTemporary{"desktop-entry-test"};
    const std::string fFolder = fTemporary.Path();
};

TEST_F(DesktopEntryFileTest, ReadsARegularFileAndRefusesWhatCouldHangOrFloodTheDock)
{
    std::string path = fFolder + "/app.desktop";
    // The temporary stream closes at the end of the statement, so the text is on disk before SetTo
    // reads it.
    std::ofstream(path) << "[Desktop Entry]\nName=From a file\n";
    DesktopEntry entry;
    ASSERT_EQ(entry.SetTo(path.c_str(), ""), B_OK);
    EXPECT_EQ(entry.Name(), "From a file");
    EXPECT_EQ(entry.Path(), path);

    EXPECT_EQ(entry.SetTo((fFolder + "/missing.desktop").c_str(), ""), B_ENTRY_NOT_FOUND);
    // The same object held a name a moment ago; a failed SetTo must clear it.
    EXPECT_FALSE(entry.HasKey("Name"));
    // A FIFO nobody writes to would block a plain open() or read() for ever.
    std::string fifo = fFolder + "/fifo.desktop";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(entry.SetTo(fifo.c_str(), ""), B_BAD_VALUE);
    std::string device = fFolder + "/zero.desktop";
    // The link itself is harmless to read, but its target never ends, so the kind of the target
    // has to decide.
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    EXPECT_EQ(entry.SetTo(device.c_str(), ""), B_BAD_VALUE);
    EXPECT_EQ(entry.SetTo(fFolder.c_str(), ""), B_BAD_VALUE);

    std::string huge = fFolder + "/huge.desktop";
    {
        // The inner block closes the file, flushing its tail before SetTo looks at it.
        std::ofstream file(huge);
        file << "[Desktop Entry]\nName=Huge\nComment=";
        // 2 MiB of comment in an otherwise well-formed entry, so that its size is what gets it
        // refused.
        file << std::string(2 * 1024 * 1024, 'x') << "\n";
    }
    EXPECT_EQ(entry.SetTo(huge.c_str(), ""), B_BAD_VALUE);
}

} // namespace
