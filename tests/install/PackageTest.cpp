// The Debian package, built by CPack as `make package` builds it, into a temporary folder:
// the files of the installation under /usr, the libraries it needs declared, and programs
// that still run and carry their icons once stripped.
#include <gtest/gtest.h>

#include <Resources.h>

#include <dirent.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <ApplicationIcon.h>

#include "InstallLayout.h"

namespace {

class PackageTest : public testing::Test
{
protected:
    // Builds the package once for the whole suite, then searches the output folder for it, so the
    // tests need not know the file name CPack chose. The path starts out empty and stays so when
    // no package turns up, which SetUp checks.
    static void SetUpTestSuite()
    {
        sFolder = new TemporaryFolder("install-test");
        sBuild = new CommandResult(RunCommand("'" CPACK_COMMAND "' -G DEB --config '" BE_BINARY_DIR
                                              "/CPackConfig.cmake' -B '" +
                                              sFolder->Path() + "'"));
        sPackage = new std::string;
        if (DIR* folder = opendir(sFolder->Path().c_str())) {
            while (dirent* entry = readdir(folder)) {
                std::string name = entry->d_name;
                // The size is tested first because size() - 4 is unsigned and would wrap around
                // for a shorter name such as "..".
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".deb") == 0)
                    *sPackage = sFolder->Path() + "/" + name;
            }
            closedir(folder);
        }
    }

    static void TearDownTestSuite()
    {
        delete sPackage;
        delete sBuild;
        delete sFolder;
    }

    void SetUp() override
    {
        ASSERT_EQ(sBuild->exitStatus, 0) << sBuild->output << sBuild->errors;
        ASSERT_FALSE(sPackage->empty()) << sBuild->output;
    }

    // Asks for one field of the package's control data. dpkg-deb ends the value with a newline,
    // which the callers include in what they compare. The check is not a fatal one because those
    // can only be used in functions that return void.
    static std::string Field(const char* name)
    {
        CommandResult field = RunCommand("dpkg-deb -f '" + *sPackage + "' " + name);
        EXPECT_EQ(field.exitStatus, 0) << field.errors;
        return field.output;
    }

    static TemporaryFolder* sFolder;
    static CommandResult* sBuild;
    static std::string* sPackage;
};

TemporaryFolder* PackageTest::sFolder = NULL;
CommandResult* PackageTest::sBuild = NULL;
std::string* PackageTest::sPackage = NULL;

TEST_F(PackageTest, HoldsTheInstallationUnderUsr)
{
    CommandResult contents = RunCommand("dpkg-deb -c '" + *sPackage + "'");
    ASSERT_EQ(contents.exitStatus, 0) << contents.errors;
    // "-rwxr-xr-x root/root 445208 2024-12-24 10:43 ./usr/bin/vantrel-dock"
    std::set<std::string> files;
    std::istringstream lines(contents.output);
    std::string line;
    while (std::getline(lines, line)) {
        // The path is what follows the last space of the line. For the line above that is
        // "./usr/bin/vantrel-dock", and dropping the dot gives "/usr/bin/vantrel-dock", the form
        // ExpectedFiles uses. Lines that start with "d" are folders, which that set leaves out.
        std::string path = line.substr(line.rfind(' ') + 1);
        if (line[0] != 'd' && path.compare(0, 1, ".") == 0)
            files.insert(path.substr(1));
    }
    EXPECT_EQ(files, ExpectedFiles("/usr", "/etc/xdg/autostart"));

    // dpkg treats the files listed in conffiles as the administrator's to edit and does not
    // silently overwrite changes to them on an upgrade. The whole list is compared, so a second
    // entry would fail as well.
    CommandResult control =
        RunCommand("dpkg-deb --ctrl-tarfile '" + *sPackage + "' | tar -xO ./conffiles");
    EXPECT_EQ(control.output, "/etc/xdg/autostart/vantrel-dock.desktop\n");
}

TEST_F(PackageTest, DeclaresTheLibrariesAndFontsItNeeds)
{
    EXPECT_EQ(Field("Package"), "vantrel\n");
    EXPECT_NE(Field("Architecture"), "\n");
    std::string depends = Field("Depends");
    std::vector<const char*> needed = {"libc6",
                                       "libxcb1",
                                       "libxcb-xkb1",
                                       "libxkbcommon0",
                                       "libxkbcommon-x11-0",
                                       "fonts-liberation2"};
#ifdef BE_BACKEND_STATIC
    // Cairo, fontconfig and the C++ runtime are in the programs; fontconfig's configuration
    // is not.
    needed.push_back("fontconfig-config");
#else
    needed.insert(needed.end(), {"libcairo2", "libfontconfig1"});
#endif
#ifndef BE_STATIC_CXX_RUNTIME
    needed.push_back("libstdc++6");
#endif
    for (const char* package : needed) {
        // The separator put in front lets the first dependency match like the others, and ties
        // each match to the start of a name. The end is left open because a version may follow, as
        // in "libxcb1 (>= 1.6)".
        EXPECT_NE((", " + depends).find(std::string(", ") + package), std::string::npos)
            << package << " in " << depends;
    }
    // The fonts that characters Liberation lacks are drawn from.
    EXPECT_EQ(Field("Recommends"), "fonts-dejavu-core\n");
    EXPECT_EQ(Field("Suggests"), "fonts-noto-cjk\n");
}

TEST_F(PackageTest, ItsStrippedProgramsRunAndKeepTheirIcons)
{
    // Extracting with -x only unpacks the files and runs no maintainer scripts, so nothing is
    // installed on the machine that runs the tests.
    TemporaryFolder root;
    CommandResult extract = RunCommand("dpkg-deb -x '" + *sPackage + "' '" + root.Path() + "'");
    ASSERT_EQ(extract.exitStatus, 0) << extract.errors;
    CommandResult help = RunCommand("'" + root.Path() + "/usr/bin/vantrel-dock' --help");
    EXPECT_EQ(help.exitStatus, 0) << help.errors;
    CommandResult symbols = RunCommand("file '" + root.Path() + "/usr/bin/vantrel-dock'");
    // The comma matters: for a program with its symbols, file prints ", not stripped", which
    // contains "stripped" but not ", stripped".
    EXPECT_NE(symbols.output.find(", stripped"), std::string::npos) << symbols.output;

    std::string entry = ReadFile(root.Path() + "/usr/share/applications/vantrel-dock.desktop");
    EXPECT_NE(entry.find("\nExec=/usr/bin/vantrel-dock --show\n"), std::string::npos) << entry;

    // Stripping rewrites the program files, so the icons are read back from the packaged programs
    // and not from those in the build folder.
    for (const char* program : {"vantrel-preferences", "vantrel-dock"}) {
        BResources resources;
        ASSERT_EQ(resources.SetTo((root.Path() + "/usr/bin/" + program).c_str()), B_OK);
        std::vector<uint32> pixels;
        EXPECT_EQ(BPrivate::GetIcon(&resources, 32, &pixels), B_OK) << program;
        EXPECT_EQ(BPrivate::GetIcon(&resources, 16, &pixels), B_OK) << program;
    }
}

} // namespace
