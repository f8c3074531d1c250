// vantrel-dock: the stand-in dock. See DockOptions.cpp for the command line.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <DesktopIntegration.h>

#include "DockApplication.h"
#include "DockModel.h"
#include "DockOptions.h"
#include "DockWindow.h"
#include "ProcStatLoad.h"
#include "RequestLog.h"
#include "SettingsStore.h"
#include "StatusNames.h"

namespace {

// A damaged or foreign file is set aside rather than refused, so that the dock starts and
// the old file is kept. One that exists and cannot be read is another matter: the dock
// would replace it with the defaults at the first change, so it does not start. False when
// it must not.
bool LoadSettings(const SettingsStore& store, DockModel* model)
{
    BString problem, aside;
    status_t status = store.Load(model, &problem, &aside);
    if (status == B_OK || status == B_ENTRY_NOT_FOUND)
        return true;
    if (status == B_BAD_DATA) {
        fprintf(stderr,
                "vantrel-dock: the settings file %s is damaged or not ours (%s); %s%s, "
                "starting from the defaults\n",
                store.Path(), problem.String(),
                aside.Length() > 0 ? "moved it to " : "could not move it aside", aside.String());
        return true;
    }
    fprintf(stderr,
            "vantrel-dock: cannot read the settings file %s (%s); not starting, so that it is "
            "not replaced by the defaults\n",
            store.Path(), problem.Length() > 0 ? problem.String() : DescribeStatus(status));
    return false;
}

// Makes the settings file this dock's alone before anything reads or writes it. False, once
// standard error says why, when the dock must not start.
bool TakeSettings(SettingsStore* store, DockModel* model)
{
    pid_t holder = 0;
    BString problem;
    status_t status = store->Lock(&holder, &problem);
    if (status == B_BUSY) {
        BString who("another process");
        if (holder > 0)
            who.SetTo("process ") << static_cast<int32>(holder);
        fprintf(stderr,
                "vantrel-dock: the settings file %s is held by %s; one dock at a time keeps "
                "it\n",
                store->Path(), who.String());
        return false;
    }
    if (status != B_OK) {
        fprintf(stderr, "vantrel-dock: cannot lock the settings file %s (%s)\n", store->Path(),
                problem.Length() > 0 ? problem.String() : DescribeStatus(status));
        return false;
    }
    store->RemoveStaleTemporaries();
    return LoadSettings(*store, model);
}

} // namespace

int main(int argc, char** argv)
{
    DockOptions options;
    BString error;
    if (options.Parse(argc, argv, &error) != B_OK) {
        fprintf(stderr, "vantrel-dock: %s\nTry 'vantrel-dock --help' for the options.\n",
                error.String());
        return 2;
    }
    if (options.help) {
        DockOptions::PrintUsage(stdout);
        return 0;
    }

    // Past the file size limit a save is to fail and be reported, not to end the dock.
    signal(SIGXFSZ, SIG_IGN);
    // The invisible peer needs no screen, and must not fail for want of one.
    if (options.presence == DockOptions::kHidden)
        setenv("BE_DISPLAY", "offscreen", 1);

    // Never destroyed: a program's start runs on a thread of its own, and may still say how
    // it failed as the dock ends.
    static RequestLog* const log = new RequestLog;
    if (options.logPath.Length() > 0) {
        bool waitsForReader = false;
        status_t status = log->Open(options.logPath.String(), &waitsForReader);
        if (status != B_OK) {
            fprintf(stderr, "vantrel-dock: cannot open the log %s (%s)\n", options.logPath.String(),
                    DescribeStatus(status));
            return 1;
        }
        // As a shell's redirection to a FIFO would, but without holding up the dock.
        if (waitsForReader) {
            fprintf(stderr,
                    "vantrel-dock: nobody reads the log %s yet; its lines wait for a reader\n",
                    options.logPath.String());
        }
    }
    // Whichever way main() ends, what is queued gets its moment; a log that hangs does not
    // keep the dock from ending.
    struct LogEnding
    {
        ~LogEnding() { log->End(); }
    } logEnding;

    // Registering first: a second dock in the same roster stops here, before it touches the
    // settings file.
    status_t status = B_OK;
    DockApplication application(log, &status);
    if (status != B_OK) {
        fprintf(stderr, "vantrel-dock: cannot register as %s (%s)\n", DockApplication::kSignature,
                DescribeStatus(status));
        return 1;
    }

    SettingsStore store(options.settingsPath.Length() > 0 ? options.settingsPath.String()
                                                          : SettingsStore::DefaultPath().String());
    DockModel model;
    if (!TakeSettings(&store, &model))
        return 1;
    ProcStatLoad cpuLoad;
    DockWindow* window = new DockWindow(model, &store, log, &options.faults, &cpuLoad);
    bool show = options.presence == DockOptions::kShown ||
                (options.presence == DockOptions::kShownOnAScreen &&
                 BPrivate::DesktopIntegration::ShowsOnAScreen());
    window->Start(show);
    application.Run();
    return 0;
}
