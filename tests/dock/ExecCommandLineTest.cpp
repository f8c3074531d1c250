/*
 * Checks how ExecCommandLine::Parse splits a command line into program arguments and which lines
 * it refuses. The accepted lines are a table of pairs, run as one parameterised test each; the
 * refused ones are looped over in a single test. The program named in a line is never started:
 * just the status and the resulting vector are compared.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <Errors.h>

#include "ExecCommandLine.h"

namespace {

struct ParseCase
{
    const char* exec;
    std::vector<std::string> arguments;
};

// googletest finds this by argument-dependent lookup, so it has to stay in ParseCase's namespace;
// a failing case then shows its line.
void PrintTo(const ParseCase& parse, std::ostream* stream)
{
    *stream << parse.exec;
}

class ExecCommandLineTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ExecCommandLineTest, SplitsIntoArgumentsWithFieldCodesRemoved)
{
    std::vector<std::string> arguments;
    ASSERT_EQ(ExecCommandLine::Parse(GetParam().exec, &arguments), B_OK);
    EXPECT_EQ(arguments, GetParam().arguments);
}

// An argument that is nothing but a field code disappears, while one with other text stays:
// "--file=%f" becomes "--file=". "%%%f" is read as "%%", a literal percent sign, and then "%f",
// which leaves "%".
INSTANTIATE_TEST_SUITE_P(
    Lines, ExecCommandLineTest,
    testing::Values(
        ParseCase{"editor", {"editor"}},
        ParseCase{"  editor \t --new-window\n", {"editor", "--new-window"}},
        ParseCase{"player %U", {"player"}}, ParseCase{"viewer %f %F %u %U %i %c %k", {"viewer"}},
        ParseCase{"old %d %D %n %N %v %m --x", {"old", "--x"}},
        ParseCase{"tool --file=%f --percent=100%%", {"tool", "--file=", "--percent=100%"}},
        ParseCase{"tool %% %%%f", {"tool", "%", "%"}},
        ParseCase{"\"/opt/My Apps/run\" \"two words\" \"\"", {"/opt/My Apps/run", "two words", ""}},
        ParseCase{"run \"a\\\"b\" \"\\`c\\`\" \"\\$d\" \"e\\\\f\" \"g\\h\"",
                  {"run", "a\"b", "`c`", "$d", "e\\f", "g\\h"}},
        ParseCase{"run a\\ b c\\\"d", {"run", "a b", "c\"d"}},
        ParseCase{"run pre\"fix ed\"post", {"run", "prefix edpost"}},
        // What a shell would act on is text here: each stays an argument of the program.
        ParseCase{"game ; rm -rf ~ && touch pwned | tee x > y < z",
                  {"game", ";", "rm", "-rf", "~", "&&", "touch", "pwned", "|", "tee", "x", ">", "y",
                   "<", "z"}},
        ParseCase{"game $(touch pwned) `touch pwned` ${HOME} *",
                  {"game", "$(touch", "pwned)", "`touch", "pwned`", "${HOME}", "*"}},
        ParseCase{"sh -c \"touch pwned\"", {"sh", "-c", "touch pwned"}}),
    [](const testing::TestParamInfo<ParseCase>& info) {
        // Test names may not hold the spaces and symbols of the lines, so the index serves; a case
        // inserted earlier renumbers those after it.
        return "Line" + std::to_string(info.index);
    });

TEST(ExecCommandLine, RefusesLinesThatDoNotParse)
{
    for (const char* exec : {"", "   ", "%f %U", "\"\" --flag", "editor \"open", "editor %",
                             "editor %z", "editor %Z", "editor %1", "\"%f\""}) {
        // Filled beforehand, so that the check for empty shows a refusal clears what the vector
        // held.
        std::vector<std::string> arguments = {"left over"};
        EXPECT_EQ(ExecCommandLine::Parse(exec, &arguments), B_BAD_VALUE) << exec;
        EXPECT_TRUE(arguments.empty()) << exec;
    }
    EXPECT_EQ(ExecCommandLine::Parse("editor", NULL), B_BAD_VALUE);
}

} // namespace
