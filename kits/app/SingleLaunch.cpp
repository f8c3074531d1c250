#include <SingleLaunch.h>

#include <cerrno>
#include <cstdio>

#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <Resources.h>
#include <TypeConstants.h>

namespace BPrivate {

namespace {

// The running application gets this long to take the request and to answer it.
const bigtime_t kHandOverTimeout = 1000000;

} // namespace

uint32 ExecutableLaunchFlags()
{
    size_t size = 0;
    const uint8* data = static_cast<const uint8*>(
        BApplication::AppResources()->LoadResource(B_APP_FLAGS_TYPE, "BEOS:APP_FLAGS", &size));
    if (data == NULL || size != 4)
        return B_MULTIPLE_LAUNCH;
    // Resources are little-endian.
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32>(data[3]) << 24);
}

bool HandOverToRunningApplication(const char* signature)
{
    uint32 launch = ExecutableLaunchFlags() & B_LAUNCH_MASK;
    if (launch != B_SINGLE_LAUNCH && launch != B_EXCLUSIVE_LAUNCH)
        return false;
    // Whatever the running one answers (it answers B_NO_REPLY once it has acted), this start
    // has done its part: the application runs.
    BMessenger running(signature);
    BMessage request(kMsgActivateApplication);
    BMessage reply;
    running.SendMessage(&request, &reply, kHandOverTimeout, kHandOverTimeout);
    // Said on standard error, so that a person who started it from a shell knows why this
    // start ended at once, and which process to look at.
    if (running.IsValid()) {
        fprintf(stderr, "%s: already running as process %d; that one carries on\n",
                program_invocation_short_name, static_cast<int>(running.Team()));
    } else {
        fprintf(stderr, "%s: already running; that one carries on\n",
                program_invocation_short_name);
    }
    return true;
}

} // namespace BPrivate
