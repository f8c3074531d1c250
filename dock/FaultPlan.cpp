/*
 * Turns command-line fault options into a table of faults by target, and looks up what applies to
 * a request. AddOption checks one option with its argument and records it in the target's entry,
 * so different options for the same target add up there. For then merges the entry of "*" with the
 * target's own into a fresh Fault, leaving the table unchanged.
 */
#include "FaultPlan.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "StatusNames.h"

namespace {

// AddOption compares the same names itself, so a new option belongs in both places and in the text
// of Describe.
const char* const kOptions[] = {"--fail",       "--delay",         "--silent",
                                "--omit-error", "--omit-response", "--wrong-type"};

// The longest delay a reply can be given, so that a typing slip cannot stall a client for
// hours.
const long long kMaxDelayMilliseconds = 60000;

status_t SplitTargetAndValue(const char* argument, std::string* target, std::string* value)
{
    // The first '=' divides the argument, and neither side may be empty: AutoHide=250 gives
    // AutoHide and 250.
    const char* equals = strchr(argument, '=');
    if (equals == NULL || equals == argument || equals[1] == '\0')
        return B_BAD_VALUE;
    target->assign(argument, equals - argument);
    value->assign(equals + 1);
    return B_OK;
}

} // namespace

bool FaultPlan::IsFaultOption(const char* option)
{
    for (const char* name : kOptions) {
        if (strcmp(name, option) == 0)
            return true;
    }
    return false;
}

const char* FaultPlan::Describe()
{
    return "Faults, for testing clients (TARGET is a property name such as AutoHide or\n"
           "FrameColor, \"tab\" for create and delete, \"tabs\" for count, \"TabSameColor\" for\n"
           "the flag at the window itself, or \"*\" for every request; options repeat):\n"
           "  --fail TARGET=STATUS    fail those requests with STATUS (a name such as\n"
           "                          B_BAD_VALUE, or a number) and change nothing\n"
           "  --delay TARGET=MS       send those replies MS milliseconds late\n"
           "  --silent TARGET         accept those requests and never answer them\n"
           "  --omit-error TARGET     answer without the \"error\" field\n"
           "  --omit-response TARGET  answer without the \"response\" field\n"
           "  --wrong-type TARGET     answer with \"response\" of a wrong type\n";
}

status_t FaultPlan::AddOption(const char* option, const char* argument, BString* error)
{
    if (option == NULL || argument == NULL || argument[0] == '\0') {
        if (error != NULL)
            error->SetTo("a fault option needs a target");
        return B_BAD_VALUE;
    }
    auto refuse = [&](const char* what) {
        if (error != NULL)
            *error << option << " " << argument << ": " << what;
        return B_BAD_VALUE;
    };
    if (strcmp(option, "--fail") == 0 || strcmp(option, "--delay") == 0) {
        std::string target, value;
        if (SplitTargetAndValue(argument, &target, &value) != B_OK)
            return refuse("expected TARGET=VALUE");
        if (option[2] == 'f') {
            status_t status;
            // B_OK is refused because failStatus uses it to mean that no failure is set.
            if (ParseStatus(value.c_str(), &status) != B_OK || status == B_OK)
                return refuse("not a failure status");
            fFaults[target].failStatus = status;
            return B_OK;
        }
        // strtoll leaves errno alone when it succeeds, so an error left by an earlier call would
        // get a good number refused.
        errno = 0;
        char* end = NULL;
        long long milliseconds = strtoll(value.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || milliseconds < 0 ||
            milliseconds > kMaxDelayMilliseconds) {
            return refuse("expected milliseconds from 0 to 60000");
        }
        // Fault counts in microseconds: 250 becomes 250000.
        fFaults[target].delay = milliseconds * 1000;
        return B_OK;
    }
    if (strchr(argument, '=') != NULL)
        return refuse("this option takes a target only");
    // The table is indexed only once the option has matched, so an unknown one adds no entry.
    if (strcmp(option, "--silent") == 0)
        fFaults[argument].silent = true;
    else if (strcmp(option, "--omit-error") == 0)
        fFaults[argument].omitError = true;
    else if (strcmp(option, "--omit-response") == 0)
        fFaults[argument].omitResponse = true;
    else if (strcmp(option, "--wrong-type") == 0)
        fFaults[argument].wrongType = true;
    else
        return refuse("unknown fault option");
    return B_OK;
}

Fault FaultPlan::For(const char* target) const
{
    Fault result;
    // The target comes second so that its status and delay replace those of "*": with 200 ms for
    // "*" and 500 ms for AutoHide, AutoHide gets 500000 microseconds. A delay of 0 counts as none
    // given, and a flag set by either entry stays set.
    for (const char* key : {"*", target}) {
        if (key == NULL)
            continue;
        auto found = fFaults.find(key);
        if (found == fFaults.end())
            continue;
        const Fault& fault = found->second;
        if (fault.failStatus != B_OK)
            result.failStatus = fault.failStatus;
        if (fault.delay != 0)
            result.delay = fault.delay;
        result.silent |= fault.silent;
        result.omitError |= fault.omitError;
        result.omitResponse |= fault.omitResponse;
        result.wrongType |= fault.wrongType;
    }
    return result;
}
