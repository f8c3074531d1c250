// The dock's scripting vocabulary: which specifier stacks name what, and the reply each
// request gets. The application hands a request on to the window once the outermost
// specifier, "Window" = "Dock", is resolved; from there the window resolves the rest here,
// with GetCurrentSpecifier and PopSpecifier, in two steps so that faults can be applied
// between them:
//
//   Resolve  works out what the request addresses (a dock-wide property, a property of a
//            tab, the tab collection, or the window itself for the same-colour flag);
//   Perform  carries out the command on the model and fills in the reply.
//
// Replies carry "error" (B_OK or the failure), for a successful get or count "response" of
// the property's type, and for a failure a "message" text that says what was wrong; what
// it quotes of the request is cut short, so that a failure reply stays small whatever was
// sent.
// Failures:
//   B_NAME_NOT_FOUND     no such property
//   B_BAD_INDEX          no tab at that index
//   B_BAD_VALUE          "data" missing, given more than once, or a value the property
//                        cannot take (a "DockLocation" that is not top, bottom, left, right)
//   B_BAD_TYPE           "data" of another type than the property's
//   B_BAD_SCRIPT_SYNTAX  a specifier form the property does not take, specifiers left over,
//                        or (in a B_MESSAGE_NOT_UNDERSTOOD reply) a command the property does
//                        not support
//   B_NOT_ALLOWED        a new tab beyond the most the dock keeps
#ifndef DOCK_SCRIPTING_H
#define DOCK_SCRIPTING_H

#include <String.h>
#include <SupportDefs.h>

#include "PropertyValue.h"

class BMessage;
class DockModel;

// Names a request's target has besides property names.
extern const char* const kTabCollection;   // "tab": create, delete, and tab properties
extern const char* const kTabsCollection;  // "tabs": count
extern const char* const kSameColorTarget; // "TabSameColor": the flag at the window

struct ScriptTarget
{
    enum Kind
    {
        kNone,
        kWindow,
        kDockProperty,
        kTabProperty,
        kTab,
        kTabs
    };

    Kind kind = kNone;
    // The property name, or one of the names above; what faults and the log go by. Set as
    // far as resolution got, even when it failed.
    BString name;
    int32 tabIndex = -1;
    // Why resolution failed, for the reply's "message".
    BString problem;
};

class DockScripting
{
public:
    explicit DockScripting(DockModel* model);

    static bool IsScriptingCommand(uint32 command);

    // A text of the request in double quotes for a failure reply's "message"; one longer
    // than a short prefix is cut, with a mark that says so and its whole length.
    static BString QuoteForReply(const char* text);

    // B_OK with *target filled in, or the failure status (with target->problem).
    status_t Resolve(BMessage* request, ScriptTarget* target) const;

    // Carries out a resolved request; returns the status put into "error". *changed is set
    // when the model changed.
    status_t Perform(const ScriptTarget& target, const BMessage& request, BMessage* reply,
                     bool* changed);

    // Fills a failure reply. B_BAD_SCRIPT_SYNTAX failures of an unsupported command make a
    // B_MESSAGE_NOT_UNDERSTOOD reply.
    static void MakeFailure(status_t status, const char* problem, BMessage* reply,
                            bool notUnderstood = false);

private:
    status_t _ResolveTab(BMessage* request, const BMessage& specifier, int32 form, int32 stackIndex,
                         ScriptTarget* target) const;
    status_t _PerformGetOrSet(const ScriptTarget& target, const BMessage& request, BMessage* reply,
                              bool* changed);
    static status_t _ReadData(const BMessage& request, type_code type, PropertyValue* value,
                              BString* problem);
    static void _AddResponse(const PropertyValue& value, BMessage* reply);

    DockModel* fModel;
};

#endif // DOCK_SCRIPTING_H
