// vantrel-dock: the stand-in dock. See DockOptions.cpp for the command line.
#include <cstdio>

#include "DockApplication.h"
#include "DockModel.h"
#include "DockOptions.h"
#include "DockWindow.h"
#include "RequestLog.h"
#include "SettingsStore.h"
#include "StatusNames.h"

namespace {

const char* Describe(status_t status)
{
    const char* name = NameOfStatus(status);
    return name != NULL ? name : "error";
}

// A damaged or foreign file is set aside rather than refused, so that the dock always
// starts and the old file is never lost.
DockModel LoadSettings(const SettingsStore& store)
{
    DockModel model;
    BString problem, aside;
    status_t status = store.Load(&model, &problem, &aside);
    if (status == B_BAD_DATA) {
        fprintf(stderr,
                "vantrel-dock: the settings file %s is damaged or not ours (%s); %s%s, "
                "starting from the defaults\n",
                store.Path(), problem.String(),
                aside.Length() > 0 ? "moved it to " : "could not move it aside", aside.String());
    } else if (status != B_OK && status != B_ENTRY_NOT_FOUND) {
        fprintf(stderr,
                "vantrel-dock: cannot read the settings file %s (%s%s%s); "
                "starting from the defaults\n",
                store.Path(), Describe(status), problem.Length() > 0 ? ", " : "", problem.String());
    }
    return model;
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

    RequestLog log;
    if (options.logPath.Length() > 0) {
        status_t status = log.Open(options.logPath.String());
        if (status != B_OK) {
            fprintf(stderr, "vantrel-dock: cannot open the log %s (%s)\n", options.logPath.String(),
                    Describe(status));
            return 1;
        }
    }

    // Registering first: a second dock must not touch the running dock's settings file.
    status_t status = B_OK;
    DockApplication application(&log, &status);
    if (status != B_OK) {
        fprintf(stderr, "vantrel-dock: cannot register as %s (%s)\n", DockApplication::kSignature,
                Describe(status));
        return 1;
    }

    SettingsStore store(options.settingsPath.Length() > 0 ? options.settingsPath.String()
                                                          : SettingsStore::DefaultPath().String());
    DockWindow* window = new DockWindow(LoadSettings(store), &store, &log, &options.faults);
    window->Start(options.show);
    application.Run();
    return 0;
}
