// The offscreen menu tests' program: every test runs on the offscreen display with a roster
// of its own and an application object that does not run.
#include "OffscreenApplication.h"

namespace {

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new OffscreenApplication("application/x-vnd.test-menus", "be-menus"));

} // namespace
