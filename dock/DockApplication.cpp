/*
 * Sorts scripting requests into those the platform's default handling may answer or pass on and
 * those refused on the spot. ResolveSpecifier judges a request by its current specifier, with
 * _ResolveWindow for the property "Window"; MessageReceived catches a scripting request that has
 * no specifier to judge. Both refuse through _Refuse, which answers the sender itself, so a
 * refusing path must end there. The log is a borrowed pointer that has to outlive this object.
 */
#include "DockApplication.h"

#include <cstring>

#include <Message.h>

#include "DockScripting.h"
#include "DockWindow.h"
#include "RequestLog.h"

const char* const DockApplication::kSignature = "application/x-vnd.Be-TSKB";

// Given an error pointer, BApplication reports a failed start through it instead of ending the
// program, so the creator has to check it before Run().
DockApplication::DockApplication(RequestLog* log, status_t* error)
    : BApplication(kSignature, error), fLog(log)
{
}

BHandler* DockApplication::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                            int32 what, const char* property)
{
    if (property != NULL && specifier != NULL && strcmp(property, "Window") == 0)
        return _ResolveWindow(message, index, specifier, what, property);
    // The application's own name stays readable, as on any application.
    if (property != NULL && strcmp(property, "Name") == 0 && what == B_DIRECT_SPECIFIER &&
        message->what == B_GET_PROPERTY) {
        return BApplication::ResolveSpecifier(message, index, specifier, what, property);
    }
    // Setting "Name" ends here too, since only B_GET_PROPERTY passed above. The NULL returned
    // afterwards tells the looper that there is no handler to deliver to.
    _Refuse(message, B_BAD_SCRIPT_SYNTAX,
            "the dock's settings are reached through its window: add the specifier "
            "\"Window\" = \"Dock\" last");
    return NULL;
}

BHandler* DockApplication::_ResolveWindow(BMessage* message, int32 index, BMessage* specifier,
                                          int32 what, const char* property)
{
    // The window "Dock", by name or by its index, and the count of windows are left to the
    // application's default handling, which hands the request on to the window.
    if (what == B_NAME_SPECIFIER) {
        const char* name = NULL;
        specifier->FindString("name", &name);
        // name is NULL when the specifier has no "name" field, and strcmp must not be given that.
        if (name != NULL && strcmp(name, DockWindow::kName) == 0)
            return BApplication::ResolveSpecifier(message, index, specifier, what, property);
        BString problem("the dock has no window named ");
        problem << DockScripting::QuoteForReply(name);
        _Refuse(message, B_NAME_NOT_FOUND, problem.String());
        return NULL;
    }
    if (what == B_INDEX_SPECIFIER) {
        int32 windowIndex = -1;
        specifier->FindInt32("index", &windowIndex);
        if (windowIndex >= 0 && windowIndex < CountWindows())
            return BApplication::ResolveSpecifier(message, index, specifier, what, property);
        _Refuse(message, B_BAD_INDEX, "no window at that index");
        return NULL;
    }
    if (what == B_DIRECT_SPECIFIER && message->what == B_COUNT_PROPERTIES)
        return BApplication::ResolveSpecifier(message, index, specifier, what, property);
    _Refuse(message, B_BAD_SCRIPT_SYNTAX, "windows are named by name or index");
    return NULL;
}

void DockApplication::MessageReceived(BMessage* message)
{
    // What the application's own suite resolved ("Name", count "Window") keeps its
    // specifier; a scripting request without any never named the window.
    int32 index = -1;
    if (DockScripting::IsScriptingCommand(message->what) &&
        message->GetCurrentSpecifier(&index) != B_OK) {
        // The return after this keeps the base class from answering a second time.
        _Refuse(message, B_BAD_SCRIPT_SYNTAX, "the request does not name the window \"Dock\"");
        return;
    }
    BApplication::MessageReceived(message);
}

bool DockApplication::QuitRequested()
{
    // Noted before the windows are asked, so the log shows the attempt even if one of them
    // refuses.
    fLog->Note("quit requested");
    return BApplication::QuitRequested();
}

void DockApplication::_Refuse(BMessage* request, status_t status, const char* problem)
{
    fLog->Request(*request);
    BMessage reply(B_REPLY);
    DockScripting::MakeFailure(status, problem, &reply);
    fLog->Reply(reply);
    request->SendReply(&reply);
}
