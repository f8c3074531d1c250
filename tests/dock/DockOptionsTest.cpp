/*
 * Checks how the dock's command line becomes a DockOptions: paths, whether the dock is shown, and
 * the faults to produce for each target. The tests go through the local Parse helper, then read
 * the options' fields or ask the FaultPlan about one target at a time. Refused command lines must
 * give both B_BAD_VALUE and an error text. The last test covers the conversion between status
 * codes and their text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DockOptions.h"
#include "StatusNames.h"

namespace {

// Puts a program name in front, where argv[0] belongs, so callers list just the real arguments.
// The vector is taken by value, which leaves the caller's list alone. No null ends the array, so
// the count alone marks its end.
status_t Parse(std::vector<const char*> arguments, DockOptions* options, BString* error)
{
    arguments.insert(arguments.begin(), "vantrel-dock");
    return options->Parse(static_cast<int>(arguments.size()), arguments.data(), error);
}

TEST(DockOptionsTest, ReadsEveryOption)
{
    DockOptions options;
    BString error;
    ASSERT_EQ(Parse({"--settings", "/tmp/s", "--log", "/tmp/l", "--show", "--fail",
                     "AutoHide=B_BAD_VALUE", "--fail", "Name=-1", "--delay", "*=250", "--silent",
                     "tabs", "--omit-error", "tab", "--omit-response", "FrameColor", "--wrong-type",
                     "DockLocation"},
                    &options, &error),
              B_OK)
        << error.String();
    EXPECT_STREQ(options.settingsPath.String(), "/tmp/s");
    EXPECT_STREQ(options.logPath.String(), "/tmp/l");
    EXPECT_EQ(options.presence, DockOptions::kShown);
    EXPECT_FALSE(options.help);

    const FaultPlan& faults = options.faults;
    EXPECT_EQ(faults.For("AutoHide").failStatus, B_BAD_VALUE);
    // A status may be given as a number: -1 is B_ERROR.
    EXPECT_EQ(faults.For("Name").failStatus, B_ERROR);
    EXPECT_EQ(faults.For("HideEffectDelay").failStatus, B_OK);
    // "*" applies to every target, on top of the target's own faults.
    EXPECT_EQ(faults.For("HideEffectDelay").delay, 250000);
    // AutoHide has a failure of its own and still gets the delay from "*": 250 milliseconds, held
    // as 250000 microseconds.
    EXPECT_EQ(faults.For("AutoHide").delay, 250000);
    EXPECT_TRUE(faults.For("tabs").silent);
    // Targets match by whole name, so silencing "tabs" leaves "tab" answering.
    EXPECT_FALSE(faults.For("tab").silent);
    EXPECT_TRUE(faults.For("tab").omitError);
    EXPECT_TRUE(faults.For("FrameColor").omitResponse);
    EXPECT_TRUE(faults.For("DockLocation").wrongType);
    EXPECT_FALSE(faults.For("AutoHide").wrongType);
}

TEST(DockOptionsTest, ShowsOnAScreenUnlessToldOtherwise)
{
    const std::pair<std::vector<const char*>, DockOptions::Presence> cases[] = {
        {{}, DockOptions::kShownOnAScreen},
        {{"--show"}, DockOptions::kShown},
        {{"--hidden"}, DockOptions::kHidden},
        {{"--hidden", "--hidden"}, DockOptions::kHidden},
    };
    for (const auto& [arguments, presence] : cases) {
        DockOptions options;
        BString error;
        ASSERT_EQ(Parse(arguments, &options, &error), B_OK) << error.String();
        EXPECT_EQ(options.presence, presence);
    }
}

TEST(DockOptionsTest, RefusesBadCommandLinesWithAReason)
{
    // Zero is refused as a failure because it equals B_OK, the value that stands for no failure.
    // "--show" and "--hidden" exclude each other in either order, though repeating "--hidden" is
    // accepted.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"stray"},
        {"--settings"},
        {"--log", ""},
        {"--fail", "AutoHide"},
        {"--fail", "AutoHide=B_NO_SUCH_STATUS"},
        {"--fail", "AutoHide=0"},
        {"--fail", "=B_ERROR"},
        {"--delay", "AutoHide=-5"},
        {"--delay", "AutoHide=soon"},
        {"--delay", "AutoHide=99999999"},
        {"--silent", "AutoHide=1"},
        {"--show", "--hidden"},
        {"--hidden", "--show"},
    };
    for (const auto& arguments : cases) {
        DockOptions options;
        BString error;
        EXPECT_EQ(Parse(arguments, &options, &error), B_BAD_VALUE) << arguments[0];
        EXPECT_GT(error.Length(), 0) << arguments[0];
    }
}

TEST(DockOptionsTest, StatusesReadAsNamesOrNumbers)
{
    // The decimal and hexadecimal forms of B_BAD_VALUE are the same 32 bits: -2147483648 + 5 is
    // 0x80000005 read as signed.
    const std::pair<const char*, status_t> cases[] = {
        {"B_BAD_INDEX", B_BAD_INDEX},
        {"B_BAD_SCRIPT_SYNTAX", B_BAD_SCRIPT_SYNTAX},
        {"-2147483643", B_BAD_VALUE},
        {"0x80000005", B_BAD_VALUE},
        {"-1", B_ERROR},
    };
    for (const auto& [text, expected] : cases) {
        status_t status = B_OK;
        ASSERT_EQ(ParseStatus(text, &status), B_OK) << text;
        EXPECT_EQ(status, expected) << text;
    }
    status_t status;
    // One past the largest 32-bit value. Cut to 32 bits it would be 0 and pass for B_OK, so it has
    // to be refused.
    EXPECT_EQ(ParseStatus("0x100000000", &status), B_BAD_VALUE);
    EXPECT_EQ(ParseStatus("12abc", &status), B_BAD_VALUE);
    EXPECT_STREQ(NameOfStatus(B_BAD_TYPE), "B_BAD_TYPE");
}

} // namespace
