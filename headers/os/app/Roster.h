// BRoster: the running applications of this user, as the roster directory records them.
//
// Every running BApplication listens on a socket in the roster directory, named from its
// signature, and leaves a record beside it: its signature, team, main thread, launch flags
// and executable. The roster lists an application only while its socket answers and is held
// by the team its record names, so that a record left by a process that died, or written by
// anyone else, is never listed. A signature is held by one application at a time here, and a
// team has one BApplication.
//
// What the platform's roster does and this one cannot do truly is left out: there is no
// database of types to launch an application from a signature, and no notion of an active
// application shared between processes.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <Entry.h>
#include <Mime.h>
#include <OS.h>
#include <SupportDefs.h>

class BList;

// The launch flags ("BEOS:APP_FLAGS" in an executable's resources, app_info::flags).
enum
{
    B_SINGLE_LAUNCH = 0x0,
    B_MULTIPLE_LAUNCH = 0x1,
    B_EXCLUSIVE_LAUNCH = 0x2,
    B_LAUNCH_MASK = 0x3,
    B_BACKGROUND_APP = 0x4,
    B_ARGV_ONLY = 0x8
};

struct app_info
{
    // Empty: thread, team and port -1, no flags, no reference, an empty signature.
    app_info();
    ~app_info();

    // The thread that made the BApplication, which runs its loop.
    thread_id thread;
    team_id team;
    // There are no ports here: an application is reached on its socket through
    // BMessenger(signature). Always -1.
    port_id port;
    // The launch flags its executable declares; B_MULTIPLE_LAUNCH when it declares none.
    uint32 flags;
    // The executable, in the folder it was started from.
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH];
};

class BRoster
{
public:
    // be_roster is the one to use.
    BRoster();
    ~BRoster();

    // Signatures compare without regard to case. A NULL signature or reference names no
    // application.
    bool IsRunning(const char* signature) const;
    bool IsRunning(entry_ref* executable) const;
    // The team of the application; B_ERROR when none runs, B_BAD_VALUE for NULL.
    team_id TeamFor(const char* signature) const;
    team_id TeamFor(entry_ref* executable) const;

    // Adds the teams of the running applications (of those under signature) to teams, each
    // as a team_id cast to a pointer; the list's own items stay.
    void GetAppList(BList* teams) const;
    void GetAppList(const char* signature, BList* teams) const;

    // B_OK and info filled; B_ERROR when no such application runs; B_BAD_VALUE for NULL.
    status_t GetAppInfo(const char* signature, app_info* info) const;
    status_t GetAppInfo(entry_ref* executable, app_info* info) const;
    // B_OK and info filled; B_BAD_TEAM_ID when the team runs no application; B_BAD_VALUE for
    // NULL.
    status_t GetRunningAppInfo(team_id team, app_info* info) const;

private:
    BRoster(const BRoster&) = delete;
    BRoster& operator=(const BRoster&) = delete;
};

extern const BRoster* be_roster;

#endif // _ROSTER_H
