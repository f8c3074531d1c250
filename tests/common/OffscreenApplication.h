// A test program's setting: every test runs on the offscreen display with a roster folder of
// its own (so that it meets no other program's applications) and an application object that
// does not run, as the kit's views and windows need one.
#ifndef TEST_OFFSCREEN_APPLICATION_H
#define TEST_OFFSCREEN_APPLICATION_H

#include <memory>

#include <gtest/gtest.h>

class BApplication;
class TemporaryFolder;

class OffscreenApplication : public ::testing::Environment
{
public:
    // The roster folder's name starts with rosterPrefix, so that one left by a crash says
    // whose it is.
    OffscreenApplication(const char* signature, const char* rosterPrefix);
    ~OffscreenApplication() override;

    void SetUp() override;
    void TearDown() override;

private:
    const char* fSignature;
    const char* fRosterPrefix;
    std::unique_ptr<TemporaryFolder> fRoster;
    BApplication* fApplication = nullptr;
};

#endif // TEST_OFFSCREEN_APPLICATION_H
