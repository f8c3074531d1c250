// The running applications of this user, as the roster directory records them.
//
// Every running BApplication has a socket in the roster directory (named from its
// signature) and a record beside it with its signature, executable name and team, so that
// tools can find an application by the name of its executable.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <vector>

#include <OS.h>
#include <String.h>
#include <SupportDefs.h>

namespace BPrivate {

struct RunningApplication
{
    BString signature;
    BString executable;
    team_id team;
};

// The applications that answer on their socket now, in no particular order.
status_t GetRunningApplications(std::vector<RunningApplication>* applications);

// The signature of the running application whose executable is called name (a file name
// without directory); B_NAME_NOT_FOUND when none runs.
status_t FindApplicationByExecutable(const char* name, BString* signature);

} // namespace BPrivate

#endif // _ROSTER_H
