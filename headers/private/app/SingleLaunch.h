// A second start of an application that runs already. The launch flags in the executable's
// resources ("BEOS:APP_FLAGS") decide, as the platform's roster does: a single- or
// exclusive-launch application hands over to the running one, which brings its window
// forward, and the new process ends with status 0; a multiple-launch application (and one
// that declares no flags) is refused as before, since a signature has one socket here.
#ifndef _SINGLE_LAUNCH_H
#define _SINGLE_LAUNCH_H

#include <Roster.h>
#include <SupportDefs.h>

namespace BPrivate {

// Asks the running application to bring its front window forward.
enum
{
    kMsgActivateApplication = '_AAC'
};

// The running executable's launch flags; B_MULTIPLE_LAUNCH when it declares none.
uint32 ExecutableLaunchFlags();

// Called when a live application holds signature. For a single- or exclusive-launch
// executable: asks that application to come forward (waiting a moment for it) and returns
// true; the caller then ends the process with status 0. False otherwise.
bool HandOverToRunningApplication(const char* signature);

// The answer to kMsgActivateApplication, on the application's thread: activates the newest
// window that is shown. Defined by the Interface Kit, which knows windows.
void ActivateFrontWindow();

} // namespace BPrivate

#endif // _SINGLE_LAUNCH_H
