// The dock's command line.
#ifndef DOCK_OPTIONS_H
#define DOCK_OPTIONS_H

#include <cstdio>

#include <String.h>

#include "FaultPlan.h"

struct DockOptions
{
    enum Presence
    {
        kShownOnAScreen, // the dock on the X display, the invisible peer without one
        kShown,          // --show: drawn on whichever display, offscreen too
        kHidden          // --hidden: the invisible peer, never on a display
    };

    BString settingsPath; // empty: SettingsStore::DefaultPath()
    BString logPath;      // empty: no log
    Presence presence = kShownOnAScreen;
    bool help = false;
    FaultPlan faults;

    // B_BAD_VALUE with a sentence for the user in *error for a command line that is wrong.
    status_t Parse(int argc, const char* const* argv, BString* error);

    static void PrintUsage(FILE* stream);
};

#endif // DOCK_OPTIONS_H
