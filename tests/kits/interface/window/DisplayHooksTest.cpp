// The environment hooks of the offscreen display and the font cache, each in a fresh
// process (the display and the fonts are chosen once per process).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Font.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

#include "../../../../kits/interface/backend/Display.h"

using BPrivate::WindowTesting;

namespace {

std::string MakeTemporaryDirectory()
{
    char path[] = "/tmp/be-hooks-XXXXXX";
    return mkdtemp(path) != NULL ? path : "";
}

std::string ReadFile(const std::string& path)
{
    std::string content;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == NULL)
        return content;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        content.append(buffer, count);
    fclose(file);
    return content;
}

void ShowOneWindow()
{
    BWindow* window = new BWindow(BRect(0, 0, 19, 9), "hooks", B_TITLED_WINDOW, 0);
    window->Show();
    if (WindowTesting::WaitForIdle(window) != B_OK)
        exit(2);
    window->Lock();
    window->Quit();
}

class DisplayHooksDeathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child runs this test again from the start: it takes the parent's directory.
        const char* inherited = getenv("BE_HOOKS_TEST_DIR");
        if (inherited != NULL) {
            fDirectory = inherited;
            return;
        }
        fDirectory = MakeTemporaryDirectory();
        ASSERT_FALSE(fDirectory.empty());
        setenv("BE_HOOKS_TEST_DIR", fDirectory.c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("BE_HOOKS_TEST_DIR");
        std::string command = "rm -rf '" + fDirectory + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    std::string fDirectory;
};

TEST_F(DisplayHooksDeathTest, SnapshotAndFirstFrameAreWritten)
{
    std::string snapshot = fDirectory + "/snapshot.png";
    std::string frames = fDirectory + "/frames";
    EXPECT_EXIT(
        {
            setenv("BE_DISPLAY", "offscreen", 1);
            setenv("BE_OFFSCREEN_SNAPSHOT", snapshot.c_str(), 1);
            int fd = open(frames.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            setenv("BE_FIRST_FRAME_FD", std::to_string(fd).c_str(), 1);
            ShowOneWindow();
            ShowOneWindow();
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // One line however many frames were drawn.
    EXPECT_EQ(ReadFile(frames), "first-frame\n");
    std::string png = ReadFile(snapshot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(DisplayHooksDeathTest, FontsAreCachedAndAStaleCacheIsReplaced)
{
    std::string cache = fDirectory + "/vantrel-fonts-1";
    auto measure = [this]() {
        setenv("XDG_CACHE_HOME", fDirectory.c_str(), 1);
        exit(be_plain_font->StringWidth("Cache") > 10 ? 0 : 1);
    };
    EXPECT_EXIT(measure(), ::testing::ExitedWithCode(0), "");
    std::string first = ReadFile(cache);
    // The fonts asked for, then one line a face: index, modification time, path.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 4);
    EXPECT_NE(first.find("/LiberationSans-Regular.ttf"), std::string::npos);

    auto replaceCache = [&cache](const std::string& content) {
        FILE* file = fopen(cache.c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs(content.c_str(), file);
        fclose(file);
    };
    replaceCache("0 1 /nonexistent/font.ttf\ngarbage\n");
    EXPECT_EXIT(measure(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(cache), first);

    // A cache from a kit that asked for other fonts, naming files that are all still there:
    // this one's face lines, the bold face first, without the line of what was asked. The
    // child writes it, as it runs this test again from the start.
    std::vector<std::string> lines;
    for (size_t start = 0; start < first.size(); start = first.find('\n', start) + 1)
        lines.push_back(first.substr(start, first.find('\n', start) + 1 - start));
    ASSERT_GE(lines.size(), 3u);
    size_t plain = lines.size() - 3;
    std::string stale = lines[plain + 1] + lines[plain] + lines[plain + 2];
    EXPECT_EXIT(
        {
            replaceCache(stale);
            measure();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(cache), first);

    // Nowhere to keep a cache: fontconfig every time, and the text is measured all the same.
    EXPECT_EXIT(
        {
            setenv("XDG_CACHE_HOME", "/nonexistent/cache", 1);
            setenv("HOME", "/nonexistent", 1);
            exit(be_bold_font->StringWidth("Cache") > 10 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DisplayHooksDeathTest, TheDisplayIsChosenFromTheEnvironment)
{
    struct
    {
        const char* beDisplay; // NULL: unset
        const char* display;
        int exitCode; // 0: the offscreen display was chosen
        const char* says;
    } cases[] = {
        {"offscreen", ":9999", 0, ""},
        {NULL, NULL, 0, ""},
        {"wayland", NULL, 0, "neither"},
        // An X server that was asked for and is not there is an error, as for any X program.
        {NULL, "/nonexistent/x-socket:0", 1, "cannot open display \"/nonexistent/x-socket:0\""},
        {"x11", "/nonexistent/x-socket:0", 1, "cannot open display \"/nonexistent/x-socket:0\""},
        {"x11", NULL, 1, "DISPLAY is not set"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.display != NULL ? entry.display : "(no DISPLAY)");
        EXPECT_EXIT(
            {
                if (entry.beDisplay != NULL)
                    setenv("BE_DISPLAY", entry.beDisplay, 1);
                else
                    unsetenv("BE_DISPLAY");
                if (entry.display != NULL)
                    setenv("DISPLAY", entry.display, 1);
                else
                    unsetenv("DISPLAY");
                exit(strcmp(BPrivate::Display::Default()->Name(), "offscreen") == 0 ? 0 : 2);
            },
            ::testing::ExitedWithCode(entry.exitCode), entry.says);
    }
}

} // namespace
