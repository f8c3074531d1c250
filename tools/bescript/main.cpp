// bescript: sends one scripting request to a running application and prints its reply.
// See ScriptCommand.h for the syntax.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <List.h>
#include <Message.h>
#include <Messenger.h>
#include <Roster.h>

#include "ScriptCommand.h"

namespace {

// The exit codes let a calling script tell causes apart: 1 when a reply came but reports a failure
// or cannot be used, 2 when the command line does not parse, 3 when no running application was
// found or no reply came back.
enum
{
    kExitSuccess = 0,
    kExitFailed = 1,
    kExitUsage = 2,
    kExitUnreachable = 3
};

// The signature of the running application whose executable is called name.
status_t FindSignatureOfExecutable(const char* name, BString* signature)
{
    BList teams;
    be_roster->GetAppList(&teams);
    for (int32 i = 0; i < teams.CountItems(); i++) {
        // The list holds team ids in place of pointers, so an item goes through intptr_t before it
        // narrows to a team_id.
        team_id team = static_cast<team_id>(reinterpret_cast<intptr_t>(teams.ItemAt(i)));
        app_info info;
        // A team may quit between the two roster calls; its lookup then fails and the loop passes
        // on. The first team with exactly this name wins.
        if (be_roster->GetRunningAppInfo(team, &info) == B_OK && info.ref.name != NULL &&
            strcmp(info.ref.name, name) == 0) {
            *signature = info.signature;
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

// A signature has its supertype and subtype; anything else is an executable's name.
status_t FindSignature(const BString& application, BString* signature)
{
    // "application/x-vnd.Example" passes without a roster lookup, so a signature that is not
    // running is noticed only when main builds the messenger.
    if (application.FindFirst('/') >= 0) {
        *signature = application;
        return B_OK;
    }
    return FindSignatureOfExecutable(application.String(), signature);
}

// An "error" field decides whenever there is one, even for a quit request. "result" counts only
// for B_QUIT_REQUESTED, where false means the application refused. A reply with neither is a
// failure, since nothing in it confirms the request.
int Judge(const ScriptCommand& command, const BMessage& reply)
{
    int32 error = B_OK;
    if (reply.FindInt32("error", &error) == B_OK)
        return error == B_OK ? kExitSuccess : kExitFailed;
    // An application answers a quit request with "result" rather than "error".
    bool agreed = false;
    if (command.command == B_QUIT_REQUESTED && reply.FindBool("result", &agreed) == B_OK)
        return agreed ? kExitSuccess : kExitFailed;
    fprintf(stderr, "bescript: the reply has no \"error\" field\n");
    return kExitFailed;
}

// The reply's value on one line: its "response", or the "result" that the platform's own
// suites (applications, windows, views, controls) answer with.
int PrintValue(const ScriptCommand& command, const BMessage& reply)
{
    const char* field = reply.HasData("response", B_ANY_TYPE) ? "response" : "result";
    BString value;
    status_t status = FormatScriptValue(reply, field, &value);
    // A verb that asks for no value may succeed without returning one, so nothing is printed and
    // the exit code is 0. For get and count the missing field is reported below.
    if (status == B_NAME_NOT_FOUND && !command.AsksForAValue())
        return kExitSuccess;
    if (status != B_OK) {
        if (status == B_BAD_TYPE)
            fprintf(stderr, "bescript: the reply's \"%s\" has a type without a notation\n", field);
        else
            fprintf(stderr, "bescript: the reply has no value (no \"response\" or \"result\")\n");
        return kExitFailed;
    }
    printf("%s\n", value.String());
    return kExitSuccess;
}

} // namespace

int main(int argc, char** argv)
{
    ScriptCommand command;
    BString error;
    if (command.Parse(argc, argv, &error) != B_OK) {
        fprintf(stderr, "bescript: %s\n%s\n", error.String(), ScriptCommand::kUsageLine);
        return kExitUsage;
    }
    if (command.help) {
        ScriptCommand::PrintUsage(stdout);
        return kExitSuccess;
    }

    BString signature;
    if (FindSignature(command.application, &signature) != B_OK) {
        fprintf(stderr, "bescript: no running application is called \"%s\"\n",
                command.application.String());
        return kExitUnreachable;
    }
    status_t status = B_OK;
    BMessenger messenger(signature.String(), -1, &status);
    if (status != B_OK || !messenger.IsValid()) {
        fprintf(stderr, "bescript: %s is not running\n", signature.String());
        return kExitUnreachable;
    }

    BMessage request = command.Request();
    BMessage reply;
    // The timeout applies to delivery and to the reply separately, so the default of 5000000
    // microseconds can add up to a wait of about 10 seconds.
    status = messenger.SendMessage(&request, &reply, command.timeout, command.timeout);
    // The send can return B_OK without a real answer: B_NO_REPLY arrives when the target disposes
    // of the message unanswered. Both cases must be sorted out before Judge reads the fields.
    if (status != B_OK || reply.what == B_NO_REPLY) {
        if (status == B_OK) {
            fprintf(stderr, "bescript: %s did not answer\n", signature.String());
        } else {
            fprintf(stderr, "bescript: no reply from %s (%s, status %d)\n", signature.String(),
                    status == B_TIMED_OUT ? "timed out" : "send failed", status);
        }
        return kExitUnreachable;
    }

    int result = Judge(command, reply);
    // The whole reply is printed even when the request failed; the exit code still carries the
    // verdict.
    if (!command.valueOnly) {
        reply.PrintToStream();
        return result;
    }
    if (result != kExitSuccess) {
        int32 code = 0;
        const char* message = NULL;
        reply.FindInt32("error", &code);
        reply.FindString("message", &message);
        fprintf(stderr, "bescript: the request failed with error %d%s%s\n", code,
                message != NULL ? ": " : "", message != NULL ? message : "");
        return result;
    }
    return PrintValue(command, reply);
}
