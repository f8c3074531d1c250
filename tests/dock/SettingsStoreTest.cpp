/*
 * Checks that dock settings survive the way from DockModel to text, to disk and back, and that a
 * text or file refused leaves the caller's model as it was. Format and Parse are tried in memory,
 * while Save, Load, Lock and RemoveStaleTemporaries work on real files in a folder that the
 * fixture makes for each test and removes afterwards. After a call the tests compare its status,
 * the words in problem and the folder's listing, which shows what was set aside or left over. Many
 * damaged texts are cut from Format's output for ChangedModel, so those cases and that model must
 * stay in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DockModel.h"
#include "DockRequests.h"
#include "SettingsStore.h"
#include "UnreadableFiles.h"

namespace {

class SettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes over the six X's in place, so this must be a writable array, and fFolder
        // can be set only after the call.
        char folder[] = "/tmp/dock-settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        fPath = fFolder + "/settings";
    }

    void TearDown() override
    {
        // rm -rf removes symbolic links without following them, which matters for tests that leave
        // a link to /proc/self/mem here.
        std::string command = "rm -rf '" + fFolder + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    // Sorted, so that two listings compare.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        DIR* folder = opendir(fFolder.c_str());
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        // A path that cannot be opened gives an empty string, the same as an empty file.
        text << file.rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& text)
    {
        // An existing file is truncated, and the temporary stream closes at the end of the
        // statement, so the text is written before the caller goes on.
        std::ofstream(path) << text;
    }

    // Changes a string, a number, a colour and flags. The damage cases search the formatted text
    // for these very values, such as 400000 and rgb(1,2,3,4), so a change here needs one there.
    static DockModel ChangedModel()
    {
        DockModel model;
        model.SetDockProperty("DockLocation", BString("left"));
        model.SetDockProperty("HideEffectDelay", static_cast<int32>(400000));
        model.SetDockProperty("BackColor", rgb_color{1, 2, 3, 4});
        model.SetSameColor(true);
        model.RemoveTab(0);
        model.AddTab();
        // Unescaped, the quotes would end the value early and the line break would split it over
        // two lines.
        model.SetTabProperty(0, "Name", BString("Mail \"and\" news\n"));
        model.SetTabProperty(2, "DrawCpuUsageBars", true);
        return model;
    }

    std::string fFolder;
    std::string fPath;
};

TEST_F(SettingsStoreTest, FormatAndParseKeepEverything)
{
    DockModel model = ChangedModel();
    BString text = SettingsStore::Format(model);
    DockModel read;
    BString problem;
    ASSERT_EQ(SettingsStore::Parse(text.String(), text.Length(), &read, &problem), B_OK)
        << problem.String();
    EXPECT_EQ(read, model);

    DockModel empty;
    while (empty.CountTabs() > 0)
        empty.RemoveTab(0);
    text = SettingsStore::Format(empty);
    ASSERT_EQ(SettingsStore::Parse(text.String(), text.Length(), &read, &problem), B_OK);
    // read still holds the tabs of the first parse, so a count of zero shows that Parse replaces
    // the tabs and does not add to them.
    EXPECT_EQ(read.CountTabs(), 0);
}

TEST_F(SettingsStoreTest, DamagedTextIsRefusedAndLeavesTheModelAlone)
{
    std::string good = SettingsStore::Format(ChangedModel()).String();
    // Changes the first match in a fresh copy of good. If from is missing, the expectation fails
    // and replace throws for the npos position, so a case that no longer fits the format cannot
    // pass unnoticed.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // A case may break two rules: AutoHide false in place of AlwaysOnTop true repeats one setting
    // and drops another. The # turns the first indented FrameColor line into a comment. The binary
    // case gives its length because a plain literal would end at the first NUL: 24 bytes of header
    // line, the NUL and the newline make 26, and the literal's own terminator is the 27th.
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"foreign", "[General]\nAutoHide=1\n"},
        {"newer version", replace("vantrel-dock-settings 1", "vantrel-dock-settings 2")},
        {"truncated", good.substr(0, good.size() / 2)},
        {"unknown setting", replace("AutoHide false", "AutoHidden false")},
        {"repeated setting", replace("AlwaysOnTop true", "AutoHide false")},
        {"missing setting", replace("ShowToolTips true\n", "")},
        {"missing flag", replace("SameColor true\n", "")},
        {"bad bool", replace("AutoHide false", "AutoHide no")},
        {"bad location", replace("\"left\"", "\"middle\"")},
        {"unquoted string", replace("\"left\"", "left")},
        {"bad colour", replace("rgb(1,2,3,4)", "rgb(1,2,3)")},
        {"negative delay", replace("400000", "-5")},
        {"tab short of a property", replace("  FrameColor", "  # FrameColor")},
        {"dock setting in a tab", good + "  DockLocation \"top\"\n"},
        {"no value", replace("AutoHide false", "AutoHide")},
        {"binary", std::string("vantrel-dock-settings 1\n\0\n", 27)},
    };
    for (const auto& [name, text] : cases) {
        DockModel model;
        BString problem;
        EXPECT_EQ(SettingsStore::Parse(text.data(), text.size(), &model, &problem), B_BAD_DATA)
            << name;
        EXPECT_FALSE(problem.Length() == 0) << name;
        // The model starts with the defaults, so equality shows that nothing read before the
        // damage was kept.
        EXPECT_EQ(model, DockModel()) << name;
    }
}

TEST_F(SettingsStoreTest, SavesAtomicallyAndLoadsBack)
{
    // The folder does not exist yet: the store makes it.
    std::string path = fFolder + "/config/vantrel-dock/settings";
    SettingsStore store(path.c_str());
    DockModel model = ChangedModel();
    ASSERT_EQ(store.Save(model), B_OK);
    // The first save had to make the folders; this one has to replace a file already there.
    ASSERT_EQ(store.Save(model), B_OK);
    EXPECT_EQ(Read(path), SettingsStore::Format(model).String());
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << "settings are private to the user";

    DockModel read;
    BString problem, aside;
    ASSERT_EQ(store.Load(&read, &problem, &aside), B_OK);
    EXPECT_EQ(read, model);
    // No temporary file is left behind.
    std::string command = "test $(ls -A '" + fFolder + "/config/vantrel-dock' | wc -l) -eq 1";
    // ls -A lists dot files too, so a hidden leftover would also raise the count above 1.
    EXPECT_EQ(system(command.c_str()), 0);
}

TEST_F(SettingsStoreTest, MissingFileLeavesTheDefaults)
{
    SettingsStore store(fPath.c_str());
    DockModel model;
    BString problem, aside;
    EXPECT_EQ(store.Load(&model, &problem, &aside), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(model, DockModel());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideWithItsContent)
{
    const std::string damaged = "vantrel-dock-settings 1\nAutoHide maybe\n";
    Write(fPath, damaged);
    SettingsStore store(fPath.c_str());
    DockModel model;
    BString problem, aside;
    EXPECT_EQ(store.Load(&model, &problem, &aside), B_BAD_DATA);
    // FindFirst gives B_ERROR when the word is absent, so the message has to name the setting at
    // fault.
    EXPECT_NE(problem.FindFirst("AutoHide"), B_ERROR) << problem.String();
    EXPECT_EQ(model, DockModel());
    ASSERT_EQ(Entries().size(), 1u);
    std::string asideName = Entries()[0];
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(asideName.rfind("settings.damaged-", 0), 0u) << asideName;
    EXPECT_EQ(fFolder + "/" + asideName, aside.String());
    EXPECT_EQ(Read(aside.String()), damaged);

    // A second damaged file the same second does not replace the first one set aside.
    Write(fPath, "garbage\n");
    EXPECT_EQ(store.Load(&model, &problem, &aside), B_BAD_DATA);
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Read(aside.String()), "garbage\n");
}

TEST_F(SettingsStoreTest, TheLargestStateIsReadBack)
{
    DockModel largest = LargestModel(DockModel::kMaxTabs);
    // Nothing larger is accepted.
    EXPECT_EQ(largest.AddTab(), B_NOT_ALLOWED);
    BString longer = LongestName();
    longer << "x";
    EXPECT_EQ(largest.SetTabProperty(0, "Name", longer), B_BAD_VALUE);

    BString text = SettingsStore::Format(largest);
    // The size limit has to cover the largest state the model accepts, or a dock could save
    // settings that it then refuses to load.
    EXPECT_LE(static_cast<size_t>(text.Length()), SettingsStore::MaxFileSize());
    SettingsStore store(fPath.c_str());
    ASSERT_EQ(store.Save(largest), B_OK);
    DockModel read;
    BString problem, aside;
    ASSERT_EQ(store.Load(&read, &problem, &aside), B_OK) << problem.String();
    EXPECT_TRUE(read == largest);
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings"});

    // A file of the largest size is read; a byte more, and it is not taken for settings.
    for (size_t over : {0, 1}) {
        SCOPED_TRACE(over);
        std::string padded = SettingsStore::Format(DockModel()).String();
        // The filler is one comment line of exactly this many bytes: the # and the newline take
        // two, dashes the rest. With a limit of 1000, a text of 100 bytes and over at 1, comment
        // is 901, the dashes are 899 and the file has 1001 bytes.
        size_t comment = SettingsStore::MaxFileSize() + over - padded.size();
        padded += "#" + std::string(comment - 2, '-') + "\n";
        ASSERT_EQ(padded.size(), SettingsStore::MaxFileSize() + over);
        Write(fPath, padded);
        status_t status = store.Load(&read, &problem, &aside);
        if (over == 0) {
            EXPECT_EQ(status, B_OK) << problem.String();
            EXPECT_EQ(read, DockModel());
            // This holds only because the accepted size comes first: the round with one byte more
            // leaves a set-aside file in the folder.
            EXPECT_EQ(Entries(), std::vector<std::string>{"settings"});
            continue;
        }
        EXPECT_EQ(status, B_BAD_DATA);
        EXPECT_NE(problem.FindFirst("larger"), B_ERROR) << problem.String();
        EXPECT_TRUE(Read(aside.String()) == padded) << "the file set aside is the one read";
    }
}

// A NUL byte anywhere makes the text binary data, whatever the rest of it says.
TEST_F(SettingsStoreTest, TextWithANulByteIsRefusedAsBinary)
{
    const std::string good = SettingsStore::Format(ChangedModel()).String();
    // The count is needed, as a string built from a literal holding just a NUL would be empty.
    const std::string nul(1, '\0');
    std::string inName = good;
    inName.insert(inName.find("Mail") + 4, nul);
    const std::pair<std::string, std::string> cases[] = {
        {"at the start", nul + good},
        {"in a name", inName},
        {"alone on the last line", good + nul},
        {"after the last line's end", good + nul + "\n"},
    };
    for (const auto& [name, text] : cases) {
        DockModel model;
        BString problem;
        EXPECT_EQ(SettingsStore::Parse(text.data(), text.size(), &model, &problem), B_BAD_DATA)
            << name;
        EXPECT_NE(problem.FindFirst("binary"), B_ERROR) << name << ": " << problem.String();
        EXPECT_EQ(model, DockModel()) << name;
    }
}

// Files that exist and cannot be read: each is refused with its cause, and neither the model
// nor the folder changes.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftAlone)
{
    for (const UnreadableFile& test : UnreadableFiles()) {
        std::string path = fFolder + "/" + test.name;
        test.make(path);
        struct stat before;
        // lstat looks at the entry itself. stat would follow the links, and so fail on the one
        // that points to itself.
        ASSERT_EQ(lstat(path.c_str(), &before), 0) << test.name;
        std::vector<std::string> entries = Entries();

        SettingsStore store(path.c_str());
        DockModel model;
        BString problem, aside;
        // The load runs on a thread of its own because opening a FIFO to read can block until a
        // writer comes, which would hang the whole test.
        std::future<status_t> load =
            std::async(std::launch::async, [&] { return store.Load(&model, &problem, &aside); });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // A writer lets a read blocked on the FIFO go on, so that the test can end.
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << test.name << ": the load hangs";
        }
        // get waits for the thread to end, and only then may problem and model be read, since the
        // load writes to them by reference.
        EXPECT_EQ(load.get(), test.status) << test.name;
        EXPECT_NE(problem.FindFirst(test.cause), B_ERROR) << test.name << ": " << problem.String();
        EXPECT_EQ(model, DockModel()) << test.name;
        EXPECT_EQ(Entries(), entries) << test.name << ": nothing is set aside";
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << test.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << test.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << test.name;
    }
}

TEST_F(SettingsStoreTest, AFailedSaveLeavesNoTemporaryAndSaysWhy)
{
    // A folder in the file's place cannot be replaced by a file.
    ASSERT_EQ(mkdir(fPath.c_str(), 0700), 0);
    SettingsStore store(fPath.c_str());
    BString problem;
    EXPECT_EQ(store.Save(DockModel(), &problem), B_IS_A_DIRECTORY);
    EXPECT_NE(problem.FindFirst("Is a directory"), B_ERROR) << problem.String();
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings"});

    // A file in the folder's place: the save cannot even begin.
    ASSERT_EQ(rmdir(fPath.c_str()), 0);
    Write(fPath, "in the way\n");
    SettingsStore below((fPath + "/settings").c_str());
    EXPECT_EQ(below.Save(DockModel(), &problem), B_NOT_A_DIRECTORY);
    EXPECT_NE(problem.FindFirst("Not a directory"), B_ERROR) << problem.String();
    EXPECT_EQ(Read(fPath), "in the way\n");
}

TEST_F(SettingsStoreTest, OneStoreAtATimeHoldsTheFile)
{
    auto first = std::make_unique<SettingsStore>(fPath.c_str());
    // Both stores belong to one process, so the lock must conflict between stores and not just
    // between processes, and the holder reported is this process's own pid.
    SettingsStore second(fPath.c_str());
    pid_t holder = -1;
    BString problem;
    ASSERT_EQ(first->Lock(&holder, &problem), B_OK) << problem.String();
    EXPECT_EQ(second.Lock(&holder, &problem), B_BUSY);
    EXPECT_EQ(holder, getpid());
    EXPECT_FALSE(second.IsLocked());

    // Saving replaces the settings file; the lock beside it holds on.
    ASSERT_EQ(first->Save(DockModel()), B_OK);
    EXPECT_EQ(second.Lock(&holder, &problem), B_BUSY);

    // Destroying the store is what gives up the lock; no call to unlock is made.
    first.reset();
    EXPECT_EQ(second.Lock(&holder, &problem), B_OK) << problem.String();
    EXPECT_TRUE(second.IsLocked());
}

TEST_F(SettingsStoreTest, OnlyTheHolderRemovesStaleTemporariesAndOnlyItsOwn)
{
    const std::vector<std::string> others = {
        "other.new-Ab12Cd",     // another file's
        "settings.new-Ab12C",   // not a name that a save gives
        "settings.new-Ab12Cde", // nor this
        "settings.damaged-20240101-120000",
    };
    const std::string stale = "settings.new-Ab12Cd";
    Write(fPath, "kept\n");
    for (const std::string& name : others)
        Write(fFolder + "/" + name, "kept\n");
    Write(fFolder + "/" + stale, "half a save\n");
    // The suffix has six letters, as a temporary's has, so the name alone would match; the folder
    // must stay because it is not a file.
    ASSERT_EQ(mkdir((fFolder + "/settings.new-Folder").c_str(), 0700), 0);
    std::vector<std::string> all = Entries();

    SettingsStore holder(fPath.c_str()), other(fPath.c_str());
    int32 removed = -1;
    // Without the lock the temporary may be a live dock's save in progress.
    EXPECT_EQ(holder.RemoveStaleTemporaries(&removed), B_NOT_ALLOWED);
    ASSERT_EQ(holder.Lock(NULL, NULL), B_OK);
    EXPECT_EQ(other.Lock(NULL, NULL), B_BUSY);
    EXPECT_EQ(other.RemoveStaleTemporaries(&removed), B_NOT_ALLOWED);
    // removed began at -1, so a refused call still sets the count to zero.
    EXPECT_EQ(removed, 0);
    // Taking the lock creates this file, after all was listed. Sorting again is needed because
    // Entries returns sorted names.
    all.push_back("settings.lock");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(Entries(), all);

    EXPECT_EQ(holder.RemoveStaleTemporaries(&removed), B_OK);
    EXPECT_EQ(removed, 1);
    all.erase(std::find(all.begin(), all.end(), stale));
    EXPECT_EQ(Entries(), all);
    EXPECT_EQ(Read(fPath), "kept\n");
}

TEST_F(SettingsStoreTest, DefaultPathFollowsTheConfigFolder)
{
    const char* savedConfig = getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = savedConfig != nullptr ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_STREQ(SettingsStore::DefaultPath().String(), "/somewhere/config/vantrel-dock/settings");
    // A relative folder is ignored, and the path falls back to .config in the home folder.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    std::string expected = std::string(getenv("HOME")) + "/.config/vantrel-dock/settings";
    EXPECT_STREQ(SettingsStore::DefaultPath().String(), expected.c_str());
    // The environment outlasts the test, so a variable that was unset must be unset again, not
    // left empty.
    if (savedConfig != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
