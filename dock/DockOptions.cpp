/*
 * Turns the command line into the fields of a DockOptions and prints the usage text. Parsing is
 * one pass from left to right: flags are settled at once, while an option that takes an argument
 * also consumes the word after it. The two paths are stored here, and fault options are handed on
 * to the FaultPlan member together with the same error string. The first wrong word ends the pass
 * with B_BAD_VALUE.
 */
#include "DockOptions.h"

#include <cstring>

// Fields are written as the options are met, so after a failure the ones before the wrong word
// keep their new values. The error pointer is used unchecked and must not be null.
status_t DockOptions::Parse(int argc, const char* const* argv, BString* error)
{
    for (int i = 1; i < argc; i++) {
        const char* option = argv[i];
        // Help does not end the pass: "--help --bogus" still returns B_BAD_VALUE, with the help
        // flag already set.
        if (strcmp(option, "--help") == 0 || strcmp(option, "-h") == 0) {
            help = true;
            continue;
        }
        if (strcmp(option, "--show") == 0 || strcmp(option, "--hidden") == 0) {
            // The character after the two dashes tells the options apart: 's' in "--show", 'h' in
            // "--hidden".
            Presence wanted = option[2] == 's' ? kShown : kHidden;
            // The default presence doubles as "nothing chosen yet", so repeating the same option
            // passes and only the opposite one is refused.
            if (presence != kShownOnAScreen && presence != wanted) {
                error->SetTo("--show and --hidden cannot both be given");
                return B_BAD_VALUE;
            }
            presence = wanted;
            continue;
        }
        // Settled before the next word is looked at, so an unknown option at the end is reported
        // as unknown, not as lacking an argument.
        bool takesArgument = strcmp(option, "--settings") == 0 || strcmp(option, "--log") == 0 ||
                             FaultPlan::IsFaultOption(option);
        if (!takesArgument) {
            error->SetTo(option[0] == '-' ? "unknown option " : "unexpected argument ");
            *error << "\"" << option << "\"";
            return B_BAD_VALUE;
        }
        // An empty argument counts as missing, because an empty path already means the default
        // settings file or no log.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error->SetTo(option);
            *error << " needs an argument";
            return B_BAD_VALUE;
        }
        // Advancing i here keeps the loop from reading the argument as an option: with "--log
        // a.txt --show", i goes from 1 to 2 and the loop resumes at 3. A repeated path option
        // replaces the earlier path.
        const char* argument = argv[++i];
        if (strcmp(option, "--settings") == 0)
            settingsPath = argument;
        else if (strcmp(option, "--log") == 0)
            logPath = argument;
        else if (faults.AddOption(option, argument, error) != B_OK)
            return B_BAD_VALUE;
    }
    return B_OK;
}

void DockOptions::PrintUsage(FILE* stream)
{
    // The whole text is a printf format whose one conversion receives the fault options'
    // description, so a literal percent sign added to it must be doubled.
    fprintf(stream,
            "Usage: vantrel-dock [OPTION]...\n"
            "The stand-in dock: registers as application/x-vnd.Be-TSKB and answers scripting\n"
            "requests to its window \"Dock\" about the dock's settings and tabs.\n"
            "\n"
            "  --settings FILE  keep the settings in FILE instead of\n"
            "                   $XDG_CONFIG_HOME/vantrel-dock/settings (or ~/.config/...)\n"
            "  --log FILE       append a line to FILE for every request and every reply;\n"
            "                   past 16 MiB it is kept as FILE.1 and a new FILE begins\n"
            "  --show           show the dock on the display it has, the offscreen one\n"
            "                   included (the default shows it on an X display only)\n"
            "  --hidden         run unseen, answering requests all the same, without\n"
            "                   connecting to any display\n"
            "  --help           print this and exit\n"
            "\n"
            "With an X display (DISPLAY) the dock is a bar of tabs at an edge of the screen,\n"
            "on every desktop, that keeps its edge free of maximised windows and acts on\n"
            "every setting as it is written: AutoHide and HideEffectDelay (it slides away\n"
            "once the pointer has left it for the delay, leaving a 2-pixel strip that brings\n"
            "it back), AlwaysOnTop, BackColor (its alpha shows where a compositing manager\n"
            "runs), DrawOuterFrame, ShowToolTips, UseWindowShapping (only the tabs show),\n"
            "and each tab's Name, FrameColor, AutoHide (collapsed to its handle until the\n"
            "pointer is over it), DrawCpuUsageBars (each processor's load of the last second)\n"
            "and DoAlphaBlendedActiveHandles. HideStandardDeskbar is kept and answered but\n"
            "has no effect here: Linux has no standard bar to hide. A click on a tab opens\n"
            "its menu: the desktop's applications (the XDG desktop entries) by category,\n"
            "then Preferences\xe2\x80\xa6 and Quit; TransparentMenus makes it translucent where a\n"
            "compositing manager runs.\n"
            "\n"
            "%s"
            "\n"
            "Every request gets one reply with \"error\" (0 on success) and, for a get or a\n"
            "count, \"response\". Failures: B_NAME_NOT_FOUND (no such property or window),\n"
            "B_BAD_INDEX (no such tab), B_BAD_TYPE (\"data\" of another type), B_BAD_VALUE\n"
            "(\"data\" missing, or a value the property cannot take), B_BAD_SCRIPT_SYNTAX (a\n"
            "specifier or command the property does not take), B_NOT_ALLOWED (too many tabs).\n"
            "\n"
            "The dock quits on B_QUIT_REQUESTED, SIGINT and SIGTERM. A damaged settings file\n"
            "is renamed to FILE.damaged-DATE and the dock starts from its defaults; one that\n"
            "exists and cannot be read (not a regular file, no permission, an I/O error)\n"
            "keeps the dock from starting, so that it is never replaced. One dock at a time\n"
            "keeps a settings file: it holds FILE.lock while it runs. A change that cannot\n"
            "be saved still holds, and its reply's \"error\" is the save's failure.\n",
            FaultPlan::Describe());
}
