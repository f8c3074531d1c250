#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DockModel.h"
#include "SettingsStore.h"

namespace {

class SettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/dock-settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        fPath = fFolder + "/settings";
    }

    void TearDown() override
    {
        std::string command = "rm -rf '" + fFolder + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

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
        return names;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path) << text;
    }

    static DockModel ChangedModel()
    {
        DockModel model;
        model.SetDockProperty("DockLocation", BString("left"));
        model.SetDockProperty("HideEffectDelay", static_cast<int32>(400000));
        model.SetDockProperty("BackColor", rgb_color{1, 2, 3, 4});
        model.SetSameColor(true);
        model.RemoveTab(0);
        model.AddTab();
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
    EXPECT_EQ(read.CountTabs(), 0);
}

TEST_F(SettingsStoreTest, DamagedTextIsRefusedAndLeavesTheModelAlone)
{
    std::string good = SettingsStore::Format(ChangedModel()).String();
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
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
    EXPECT_NE(problem.FindFirst("AutoHide"), B_ERROR) << problem.String();
    EXPECT_EQ(model, DockModel());
    ASSERT_EQ(Entries().size(), 1u);
    std::string asideName = Entries()[0];
    EXPECT_EQ(asideName.rfind("settings.damaged-", 0), 0u) << asideName;
    EXPECT_EQ(fFolder + "/" + asideName, aside.String());
    EXPECT_EQ(Read(aside.String()), damaged);

    // A second damaged file the same second does not replace the first one set aside.
    Write(fPath, "garbage\n");
    EXPECT_EQ(store.Load(&model, &problem, &aside), B_BAD_DATA);
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Read(aside.String()), "garbage\n");
}

TEST_F(SettingsStoreTest, DefaultPathFollowsTheConfigFolder)
{
    const char* savedConfig = getenv("XDG_CONFIG_HOME");
    std::string saved = savedConfig != nullptr ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_STREQ(SettingsStore::DefaultPath().String(), "/somewhere/config/vantrel-dock/settings");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    std::string expected = std::string(getenv("HOME")) + "/.config/vantrel-dock/settings";
    EXPECT_STREQ(SettingsStore::DefaultPath().String(), expected.c_str());
    if (savedConfig != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
