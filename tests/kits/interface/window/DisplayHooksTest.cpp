// The environment hooks of the offscreen display and the font cache, each in a fresh
// process (the display and the fonts are chosen once per process).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/inotify.h>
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

// The three font files that the kit's cache names, in its order (plain, bold, fixed).
std::vector<std::string> CachedFontFiles(const std::string& cache)
{
    std::vector<std::string> files;
    std::string content = ReadFile(cache);
    for (size_t start = content.find('\n') + 1; start > 0 && start < content.size();
         start = content.find('\n', start) + 1) {
        std::string line = content.substr(start, content.find('\n', start) - start);
        size_t path = line.find(" /");
        if (path != std::string::npos)
            files.push_back(line.substr(path + 1));
    }
    return files;
}

void CopyFile(const std::string& from, const std::string& to)
{
    std::string content = ReadFile(from);
    FILE* file = fopen(to.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(content.data(), 1, content.size(), file);
    fclose(file);
}

// A font file that fontconfig still lists (its folder did not change, so its cache holds)
// but that FreeType cannot load: the kit takes the next font that fontconfig offers, and
// says so when there is none, without touching fontconfig once it has let it go.
TEST_F(DisplayHooksDeathTest, AFontFileThatCannotBeLoadedGivesWayToAnotherFont)
{
    std::string fonts = fDirectory + "/fonts";
    std::string config = fDirectory + "/fonts.conf";
    // Exits 0 when the text has a width, 1 when it has none, 2 when fontconfig read its
    // configuration more than once: it was set up all over again after the kit finished it.
    auto measure = [&](const char* cacheName, const BFont* font) {
        setenv("XDG_CACHE_HOME", (fDirectory + "/" + cacheName).c_str(), 1);
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        // Closes are watched too: identical events in a row would be told as one.
        int watch = inotify_init1(IN_NONBLOCK);
        if (watch < 0 || inotify_add_watch(watch, config.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0)
            exit(3);
        bool drawable = font->StringWidth("Cache") > 10;
        int opens = 0;
        inotify_event events[64];
        for (ssize_t bytes; (bytes = read(watch, events, sizeof(events))) > 0;) {
            for (size_t i = 0; i < bytes / sizeof(inotify_event); i++)
                opens += (events[i].mask & IN_OPEN) != 0;
        }
        exit(opens > 1 ? 2 : drawable ? 0 : 1);
    };
    EXPECT_EXIT(
        {
            setenv("XDG_CACHE_HOME", fDirectory.c_str(), 1);
            exit(be_plain_font->StringWidth("Cache") > 10 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::string> system = CachedFontFiles(fDirectory + "/vantrel-fonts-1");
    ASSERT_EQ(system.size(), 3u);

    // Fontconfig sees only copies of the kit's three fonts, and keeps its cache here.
    // Each child runs the test again from the start: what is there already stays as it is.
    mkdir(fonts.c_str(), 0700);
    const char* const kNames[] = {"plain.ttf", "bold.ttf", "fixed.ttf"};
    for (int i = 0; i < 3; i++) {
        if (access((fonts + "/" + kNames[i]).c_str(), F_OK) != 0)
            CopyFile(system[i], fonts + "/" + kNames[i]);
    }
    FILE* file = fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fprintf(file,
            "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s/fc</cachedir>"
            "</fontconfig>\n",
            fonts.c_str(), fDirectory.c_str());
    fclose(file);
    EXPECT_EXIT(measure("first", be_plain_font), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(ReadFile(fDirectory + "/first/vantrel-fonts-1").find(fonts + "/plain.ttf"),
              std::string::npos);

    // Emptied in place, which leaves the folder's time and so fontconfig's cache alone; the
    // file keeps its own time too, so that the kit's cache still names it as it was.
    auto empty = [&](const char* name) {
        std::string path = fonts + "/" + name;
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
        struct timespec times[2] = {info.st_atim, info.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    empty("plain.ttf");
    EXPECT_EXIT(measure("second", be_plain_font), ::testing::ExitedWithCode(0), "");
    // The kit's own cache names that file, unchanged as far as it can tell: fontconfig is
    // asked again, and offers another.
    EXPECT_EXIT(measure("first", be_plain_font), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(fDirectory + "/first/vantrel-fonts-1").find(fonts + "/plain.ttf"),
              std::string::npos);

    empty("bold.ttf");
    empty("fixed.ttf");
    EXPECT_EXIT(measure("third", be_bold_font), ::testing::ExitedWithCode(1),
                "no font could be loaded");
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
