/*
 * Answers scripting requests in two steps that share a ScriptTarget. Resolve reads the request's
 * specifier stack from its current position and records what is addressed, or why that failed;
 * Perform then checks the command against the kind of target, works on the model and fills the
 * reply. A set first reads the current value, whose type decides what "data" may hold. Resolve can
 * pop a specifier off the request, so it should run once per request, and before Perform. A
 * failure in Resolve leaves its text in the target and builds no reply, whereas Perform writes its
 * own failures into the reply.
 */
#include "DockScripting.h"

#include <cstring>

#include <Message.h>

#include "DockModel.h"
#include "QuotedText.h"

const char* const kTabCollection = "tab";
const char* const kTabsCollection = "tabs";
// A label for targets with no specifier left. Resolve assigns it but does not compare incoming
// names with it.
const char* const kSameColorTarget = "TabSameColor";

namespace {

// Lets a caller record the reason and return the status in one statement; the kind is left as it
// was, kNone during resolution.
status_t Refuse(ScriptTarget* target, status_t status, const BString& problem)
{
    target->problem = problem;
    return status;
}

BString Quoted(const char* name)
{
    // The mark goes after the closing quote, so it cannot be mistaken for part of the quoted name.
    CutText cut = CutForQuote(name, strlen(name));
    BString text("\"");
    text << cut.kept << "\"" << cut.mark;
    return text;
}

// A value in the notation, a long string cut as Quoted() cuts names.
BString DescribeValue(const PropertyValue& value)
{
    const BString* string = std::get_if<BString>(&value);
    if (string == NULL)
        return FormatValue(value);
    // Only a string that was really cut is assembled by hand; one that fits is formatted like the
    // other values.
    CutText cut = CutForQuote(*string);
    if (!cut.WasCut())
        return FormatValue(value);
    BString text = QuoteString(cut.kept.String());
    text << cut.mark;
    return text;
}

// A property ends the stack: it is named directly and nothing lies below it.
status_t RefuseUnlessLastAndDirect(const char* property, int32 form, int32 stackIndex,
                                   ScriptTarget* target)
{
    // The form is checked before the depth, so a property named by index with specifiers below it
    // is reported for its form.
    if (form != B_DIRECT_SPECIFIER) {
        return Refuse(target, B_BAD_SCRIPT_SYNTAX,
                      Quoted(property) << " is named by a direct specifier");
    }
    // Index 0 is the innermost specifier; a higher index means some are still unread.
    if (stackIndex != 0) {
        return Refuse(target, B_BAD_SCRIPT_SYNTAX,
                      BString("specifiers left below ") << Quoted(property));
    }
    return B_OK;
}

} // namespace

DockScripting::DockScripting(DockModel* model) : fModel(model) {}

BString DockScripting::QuoteForReply(const char* text)
{
    return Quoted(text != NULL ? text : "");
}

// Wider than what Perform supports: B_EXECUTE_PROPERTY is accepted here, for instance, and then
// gets a B_MESSAGE_NOT_UNDERSTOOD reply from Perform.
bool DockScripting::IsScriptingCommand(uint32 command)
{
    switch (command) {
    case B_GET_PROPERTY:
    case B_SET_PROPERTY:
    case B_COUNT_PROPERTIES:
    case B_CREATE_PROPERTY:
    case B_DELETE_PROPERTY:
    case B_EXECUTE_PROPERTY:
        return true;
    default:
        return false;
    }
}

status_t DockScripting::Resolve(BMessage* request, ScriptTarget* target) const
{
    if (request == NULL || target == NULL)
        return B_BAD_VALUE;
    *target = ScriptTarget();
    // The stack is read from its highest index down. For the Name of a tab, "Name" is at 0, "tab"
    // at 1 and the window's specifier at 2; once the window's is popped, reading starts at 1.
    int32 stackIndex = -1;
    BMessage specifier;
    int32 form = 0;
    const char* property = NULL;
    if (request->GetCurrentSpecifier(&stackIndex, &specifier, &form, &property) != B_OK) {
        // Nothing is left below the window: the request is about the window itself.
        target->kind = ScriptTarget::kWindow;
        target->name = kSameColorTarget;
        return B_OK;
    }
    if (property == NULL)
        return Refuse(target, B_BAD_SCRIPT_SYNTAX, "a specifier without a property");
    // Stored before the name is checked, so that a refusal still carries what was asked for.
    target->name = property;
    if (target->name == kTabCollection || target->name == kTabsCollection)
        return _ResolveTab(request, specifier, form, stackIndex, target);
    // The lookup comes before the form check, so an unknown name gives B_NAME_NOT_FOUND whatever
    // form its specifier has.
    if (DockModel::FindDockProperty(property) < 0) {
        return Refuse(target, B_NAME_NOT_FOUND,
                      BString("the dock has no property ") << Quoted(property));
    }
    status_t status = RefuseUnlessLastAndDirect(property, form, stackIndex, target);
    if (status != B_OK)
        return status;
    target->kind = ScriptTarget::kDockProperty;
    return B_OK;
}

status_t DockScripting::_ResolveTab(BMessage* request, const BMessage& specifier, int32 form,
                                    int32 stackIndex, ScriptTarget* target) const
{
    bool plural = target->name == kTabsCollection;
    if (form == B_DIRECT_SPECIFIER) {
        status_t status =
            RefuseUnlessLastAndDirect(target->name.String(), form, stackIndex, target);
        if (status != B_OK)
            return status;
        // The direct form leaves tabIndex at -1, which Perform requires before it creates a tab.
        target->kind = plural ? ScriptTarget::kTabs : ScriptTarget::kTab;
        return B_OK;
    }
    int32 index;
    // The plural takes no index, so "tabs" with an index specifier is refused even when the index
    // is readable.
    if (plural || form != B_INDEX_SPECIFIER || specifier.FindInt32("index", &index) != B_OK) {
        return Refuse(
            target, B_BAD_SCRIPT_SYNTAX,
            "tabs are counted as \"tabs\", created as \"tab\" and picked by index as \"tab\"");
    }
    // The index is not checked against the number of tabs here; the model's status reports a
    // missing tab during Perform.
    target->tabIndex = index;
    if (stackIndex == 0) {
        target->kind = ScriptTarget::kTab;
        return B_OK;
    }
    BMessage propertySpecifier;
    const char* property = NULL;
    // Popping moves the request on to the specifier below the tab. The call after it overwrites
    // stackIndex and form, so the later check judges the property's specifier and not the tab's.
    if (request->PopSpecifier() != B_OK ||
        request->GetCurrentSpecifier(&stackIndex, &propertySpecifier, &form, &property) != B_OK ||
        property == NULL) {
        return Refuse(target, B_BAD_SCRIPT_SYNTAX, "cannot read the specifier below the tab");
    }
    // The name changes from "tab" to the property, while tabIndex keeps saying which tab it
    // belongs to.
    target->name = property;
    if (DockModel::FindTabProperty(property) < 0) {
        return Refuse(target, B_NAME_NOT_FOUND,
                      BString("a tab has no property ") << Quoted(property));
    }
    status_t status = RefuseUnlessLastAndDirect(property, form, stackIndex, target);
    if (status != B_OK)
        return status;
    target->kind = ScriptTarget::kTabProperty;
    return B_OK;
}

status_t DockScripting::Perform(const ScriptTarget& target, const BMessage& request,
                                BMessage* reply, bool* changed)
{
    if (reply == NULL || changed == NULL)
        return B_BAD_VALUE;
    *changed = false;
    reply->what = B_REPLY;
    uint32 command = request.what;
    // Prepared up front because several cases leave the switch for the same refusal at the end.
    BString unsupported;
    const char* verb = CommandVerb(command);
    unsupported << "cannot " << (verb != NULL ? verb : "this command") << " "
                << Quoted(target.name.String());
    status_t status = B_OK;
    BString problem;
    switch (target.kind) {
    case ScriptTarget::kWindow:
    case ScriptTarget::kDockProperty:
    case ScriptTarget::kTabProperty:
        if (command != B_GET_PROPERTY && command != B_SET_PROPERTY)
            break;
        return _PerformGetOrSet(target, request, reply, changed);
    case ScriptTarget::kTabs:
        if (command != B_COUNT_PROPERTIES)
            break;
        reply->AddInt32("error", B_OK);
        reply->AddInt32("response", fModel->CountTabs());
        return B_OK;
    case ScriptTarget::kTab:
        // The sign of tabIndex has to suit the command: creating needs the direct form, deleting
        // needs an index. Creating at index 2, or deleting without an index, falls through to the
        // unsupported reply.
        if (target.tabIndex < 0 && command == B_CREATE_PROPERTY) {
            status = fModel->AddTab();
            // The text is composed before the status is known and is used only if the call failed.
            problem << "the dock keeps at most " << DockModel::kMaxTabs << " tabs";
        } else if (target.tabIndex >= 0 && command == B_DELETE_PROPERTY) {
            status = fModel->RemoveTab(target.tabIndex);
            problem << "no tab " << target.tabIndex << " (the dock has " << fModel->CountTabs()
                    << ")";
        } else {
            break;
        }
        if (status != B_OK) {
            MakeFailure(status, problem.String(), reply);
            return status;
        }
        *changed = true;
        reply->AddInt32("error", B_OK);
        return B_OK;
    default:
        MakeFailure(B_BAD_SCRIPT_SYNTAX, "unresolved request", reply);
        return B_BAD_SCRIPT_SYNTAX;
    }
    // Reached when the target exists but does not take the command; the last argument turns the
    // reply into B_MESSAGE_NOT_UNDERSTOOD.
    MakeFailure(B_BAD_SCRIPT_SYNTAX, unsupported.String(), reply, true);
    return B_BAD_SCRIPT_SYNTAX;
}

// Serves both commands, since a set also needs the current value: it supplies the expected type
// and shows that the tab exists. A set on a missing tab therefore fails for its index before
// "data" is looked at.
status_t DockScripting::_PerformGetOrSet(const ScriptTarget& target, const BMessage& request,
                                         BMessage* reply, bool* changed)
{
    const char* name = target.name.String();
    PropertyValue value;
    status_t status;
    if (target.kind == ScriptTarget::kWindow)
        value = fModel->SameColor(), status = B_OK;
    else if (target.kind == ScriptTarget::kDockProperty)
        status = fModel->GetDockProperty(name, &value);
    else
        status = fModel->GetTabProperty(target.tabIndex, name, &value);
    if (status != B_OK) {
        BString problem;
        problem << "no tab " << target.tabIndex << " (the dock has " << fModel->CountTabs() << ")";
        MakeFailure(status, problem.String(), reply);
        return status;
    }
    if (request.what == B_GET_PROPERTY) {
        reply->AddInt32("error", B_OK);
        _AddResponse(value, reply);
        return B_OK;
    }

    BString problem;
    // On success this replaces the old value with the new one, so the code below, including the
    // failure text, deals with what was sent.
    status = _ReadData(request, TypeOfValue(value), &value, &problem);
    if (status == B_OK) {
        if (target.kind == ScriptTarget::kWindow) {
            // The type was taken from the flag's own bool value, so the variant holds a bool here.
            fModel->SetSameColor(std::get<bool>(value));
        } else if (target.kind == ScriptTarget::kDockProperty) {
            status = fModel->SetDockProperty(name, value);
        } else {
            status = fModel->SetTabProperty(target.tabIndex, name, value);
        }
        if (status != B_OK) {
            problem << DescribeValue(value) << " is not a value " << Quoted(name) << " can take";
            if (strcmp(name, "DockLocation") == 0)
                problem << " (top, bottom, left or right)";
            else if (strcmp(name, "Name") == 0)
                problem << " (at most " << DockModel::kMaxNameLength << " bytes)";
        }
    }
    if (status != B_OK) {
        MakeFailure(status, problem.String(), reply);
        return status;
    }
    *changed = true;
    // Any set the model accepts counts as a change; the new value is not compared with the old
    // one.
    reply->AddInt32("error", B_OK);
    return B_OK;
}

status_t DockScripting::_ReadData(const BMessage& request, type_code type, PropertyValue* value,
                                  BString* problem)
{
    // Presence, type and count are checked in this order, so two values of the wrong type give
    // B_BAD_TYPE, not B_BAD_VALUE.
    type_code found;
    int32 count = 0;
    if (request.GetInfo("data", &found, &count) != B_OK) {
        problem->SetTo("a set needs the new value in \"data\"");
        return B_BAD_VALUE;
    }
    if (found != type) {
        problem->SetTo("\"data\" has the wrong type");
        return B_BAD_TYPE;
    }
    if (count != 1) {
        problem->SetTo("\"data\" holds more than one value");
        return B_BAD_VALUE;
    }
    const void* data = NULL;
    ssize_t size = 0;
    if (request.FindData("data", type, &data, &size) != B_OK) {
        problem->SetTo("cannot read \"data\"");
        return B_BAD_VALUE;
    }
    // The pointer refers to raw bytes, so each case checks the size before reading through it. A
    // case that breaks out ends in the wrong-size failure.
    switch (type) {
    // Read as a byte and compared with zero, so any nonzero byte becomes true.
    case B_BOOL_TYPE:
        if (size != 1)
            break;
        *value = *static_cast<const uint8*>(data) != 0;
        return B_OK;
    case B_INT32_TYPE:
        if (size != 4)
            break;
        *value = *static_cast<const int32*>(data);
        return B_OK;
    // The text "ab" arrives as 3 bytes and has length 2, so it passes. Bytes 'a', 0, 'b', 0 have
    // size 4 but length 1 and are refused, where a plain copy would silently drop the 'b'.
    case B_STRING_TYPE: {
        const char* string = static_cast<const char*>(data);
        // A string item ends with its one zero byte.
        if (size < 1 || string[size - 1] != '\0' || strlen(string) != size_t(size - 1))
            break;
        *value = BString(string);
        return B_OK;
    }
    case B_RGB_COLOR_TYPE:
        if (size != 4)
            break;
        *value = *static_cast<const rgb_color*>(data);
        return B_OK;
    }
    problem->SetTo("\"data\" has the wrong size for its type");
    return B_BAD_VALUE;
}

// Mirrors the types _ReadData accepts, so a value that was read can be sent back in a set. A new
// alternative in PropertyValue needs a branch here, or the final std::get throws.
void DockScripting::_AddResponse(const PropertyValue& value, BMessage* reply)
{
    if (const bool* flag = std::get_if<bool>(&value)) {
        reply->AddBool("response", *flag);
    } else if (const int32* number = std::get_if<int32>(&value)) {
        reply->AddInt32("response", *number);
    } else if (const BString* string = std::get_if<BString>(&value)) {
        reply->AddString("response", *string);
    } else {
        const rgb_color& color = std::get<rgb_color>(value);
        reply->AddData("response", B_RGB_COLOR_TYPE, &color, sizeof(color));
    }
}

void DockScripting::MakeFailure(status_t status, const char* problem, BMessage* reply,
                                bool notUnderstood)
{
    reply->what = notUnderstood ? B_MESSAGE_NOT_UNDERSTOOD : B_REPLY;
    // Removing both fields first lets a reply that was already filled for success be turned into a
    // failure without a second "error" or a stale "response".
    reply->RemoveName("error");
    reply->RemoveName("response");
    reply->AddInt32("error", status);
    if (problem != NULL && problem[0] != '\0')
        reply->AddString("message", problem);
}
