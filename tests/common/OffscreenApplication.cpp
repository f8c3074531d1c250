/*
 * Points the process at the offscreen display and a fresh roster folder before constructing the
 * application object, and tears down in reverse, so that the application is gone before its folder
 * is removed.
 */
#include "OffscreenApplication.h"

#include <cstdlib>

#include <Application.h>

#include "TemporaryFolder.h"

OffscreenApplication::OffscreenApplication(const char* signature, const char* rosterPrefix)
    : fSignature(signature), fRosterPrefix(rosterPrefix)
{
}

// Defined here, where TemporaryFolder is a complete type, because destroying the unique_ptr needs
// its destructor.
OffscreenApplication::~OffscreenApplication() = default;

void OffscreenApplication::SetUp()
{
    setenv("BE_DISPLAY", "offscreen", 1);
    fRoster = std::make_unique<TemporaryFolder>(fRosterPrefix);
    ASSERT_FALSE(fRoster->Path().empty()) << "no roster folder under /tmp";
    setenv("BE_ROSTER_DIR", fRoster->Path().c_str(), 1);
    status_t error;
    fApplication = new BApplication(fSignature, &error);
    ASSERT_EQ(B_OK, error) << "the test application could not start";
}

void OffscreenApplication::TearDown()
{
    delete fApplication;
    fApplication = nullptr;
    fRoster.reset();
}
