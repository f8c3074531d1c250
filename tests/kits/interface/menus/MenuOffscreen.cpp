// The offscreen menu tests' program: every test runs on the offscreen display with a roster
// of its own and an application object that does not run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <Application.h>

#include <gtest/gtest.h>

namespace {

class MenuEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("BE_DISPLAY", "offscreen", 1);
        char roster[] = "/tmp/be-menus-XXXXXX";
        if (mkdtemp(roster) != NULL) {
            fRoster = roster;
            setenv("BE_ROSTER_DIR", roster, 1);
        }
        status_t error;
        fApplication = new BApplication("application/x-vnd.test-menus", &error);
    }

    void TearDown() override
    {
        delete fApplication;
        if (!fRoster.empty()) {
            std::string command = "rm -rf '" + fRoster + "'";
            if (system(command.c_str()) != 0)
                fprintf(stderr, "could not remove %s\n", fRoster.c_str());
        }
    }

private:
    BApplication* fApplication = NULL;
    std::string fRoster;
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new MenuEnvironment);

} // namespace
