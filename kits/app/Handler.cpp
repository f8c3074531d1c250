/*
 * Gives handlers their identity, their place in a chain, access to their looper's lock, and the
 * basic scripting answers. A message first gets a chance at the handler's own scripting
 * properties, then moves along the next handlers; at the end of the chain, an unanswered scripting
 * request gets an error reply. ResolveSpecifier() picks the target beforehand and accepts the same
 * requests that _AnswerBasicScripting() answers.
 */
#include <Handler.h>

#include <atomic>
#include <cstring>

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

namespace {

const char* const kHandlerSuite = "suite/vnd.Be-handler";

bool IsScriptingCommand(uint32 what)
{
    switch (what) {
    case B_SET_PROPERTY:
    case B_GET_PROPERTY:
    case B_CREATE_PROPERTY:
    case B_DELETE_PROPERTY:
    case B_COUNT_PROPERTIES:
    case B_EXECUTE_PROPERTY:
    case B_GET_SUPPORTED_SUITES:
        return true;
    default:
        return false;
    }
}

// The properties that every handler answers, by a direct specifier with B_GET_PROPERTY.
// ("Messenger" is left out: a messenger means nothing to another process here.)
bool IsBasicProperty(const char* property)
{
    return property != NULL &&
           (strcmp(property, "InternalName") == 0 || strcmp(property, "Suites") == 0);
}

// Constant-initialised, so that handlers made during static initialisation count too.
std::atomic<int64> sNextToken(1);

// Tokens start at 1 and go up by one. Relaxed order is enough, because the number only has to be
// unique and guards no other data.
int64 NewToken()
{
    return sNextToken.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

BHandler::BHandler(const char* name)
    : fToken(NewToken()), fName(name), fHasName(name != NULL), fLooper(NULL), fNextHandler(NULL)
{
}

// An archive without "_name" gives a nameless handler, which is not the same as one named "".
BHandler::BHandler(BMessage* archive)
    : BArchivable(archive), fToken(NewToken()), fHasName(false), fLooper(NULL), fNextHandler(NULL)
{
    const char* name = NULL;
    if (archive != NULL && archive->FindString("_name", &name) == B_OK)
        SetName(name);
}

status_t BHandler::Archive(BMessage* archive, bool deep) const
{
    status_t status = BArchivable::Archive(archive, deep);
    // Leaving the field out keeps a nameless handler nameless when it is read back.
    if (status == B_OK && fHasName)
        status = archive->AddString("_name", fName);
    return status;
}

BArchivable* BHandler::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BHandler"))
        return NULL;
    return new BHandler(archive);
}

BHandler::~BHandler()
{
    // A looper can have itself as fLooper, and must not be removed from itself while it is being
    // destroyed.
    if (fLooper != NULL && fLooper != this)
        fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
    if (message == NULL)
        return;
    if (_AnswerBasicScripting(message))
        return;
    if (fNextHandler != NULL) {
        fNextHandler->MessageReceived(message);
        return;
    }
    // Ordinary messages that nobody handles end here without a reply; a scripting sender is told.
    if (message->HasSpecifiers() || IsScriptingCommand(message->what))
        _ReplyNotUnderstood(message);
}

BLooper* BHandler::Looper() const
{
    return fLooper;
}

void BHandler::SetName(const char* name)
{
    fName = name;
    fHasName = name != NULL;
}

const char* BHandler::Name() const
{
    return fHasName ? fName.String() : NULL;
}

void BHandler::SetNextHandler(BHandler* handler)
{
    // A handler linked to itself would make MessageReceived() call itself without end.
    if (handler == this)
        return;
    fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const
{
    return fNextHandler;
}

// Returning this has the message delivered here. NULL means that no handler should get it, and
// except for a NULL message an error reply has been sent.
BHandler* BHandler::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                     int32 what, const char* property)
{
    if (message == NULL)
        return NULL;
    if (message->what == B_GET_SUPPORTED_SUITES)
        return this;
    if (message->what == B_GET_PROPERTY && what == B_DIRECT_SPECIFIER && IsBasicProperty(property))
        return this;
    _ReplyNotUnderstood(message);
    return NULL;
}

status_t BHandler::GetSupportedSuites(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    return data->AddString("suites", kHandlerSuite);
}

bool BHandler::LockLooper()
{
    // The looper is remembered, so that the one unlocked after a move is the one that was locked,
    // not the handler's new one.
    BLooper* looper = fLooper;
    if (looper == NULL || !looper->Lock())
        return false;
    // The handler may have moved to another looper while we waited.
    if (fLooper != looper) {
        looper->Unlock();
        return false;
    }
    return true;
}

// Tells apart what LockLooper() reports as plain false: B_BAD_VALUE for no looper,
// B_MISMATCHED_VALUES for a move during the wait, or else the looper's own error. The lock is held
// only on B_OK.
status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
    BLooper* looper = fLooper;
    if (looper == NULL)
        return B_BAD_VALUE;
    status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK)
        return status;
    if (fLooper != looper) {
        looper->Unlock();
        return B_MISMATCHED_VALUES;
    }
    return B_OK;
}

void BHandler::UnlockLooper()
{
    // Unlocks the current looper, so the handler must not change loopers between locking and this
    // call.
    if (fLooper != NULL)
        fLooper->Unlock();
}

void BHandler::_ReplyNotUnderstood(BMessage* message)
{
    BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
    reply.AddInt32("error", B_BAD_SCRIPT_SYNTAX);
    reply.AddString("message", "Didn't understand the specifier(s)");
    message->SendReply(&reply);
}

// Answers what every handler knows about itself; false when message asks something else.
bool BHandler::_AnswerBasicScripting(BMessage* message)
{
    if (message->what == B_GET_SUPPORTED_SUITES) {
        BMessage reply(B_REPLY);
        // Called on the object itself, so an override such as BApplication's adds its suites to
        // the reply.
        status_t status = GetSupportedSuites(&reply);
        reply.AddInt32("error", status);
        message->SendReply(&reply);
        return true;
    }
    if (message->what != B_GET_PROPERTY)
        return false;
    int32 index;
    BMessage specifier;
    int32 what;
    const char* property = NULL;
    // On false, MessageReceived() tries the next handler. The status is tested first, as what is
    // unset until the call succeeds.
    if (message->GetCurrentSpecifier(&index, &specifier, &what, &property) != B_OK ||
        what != B_DIRECT_SPECIFIER || !IsBasicProperty(property)) {
        return false;
    }

    BMessage reply(B_REPLY);
    status_t status = B_OK;
    if (strcmp(property, "InternalName") == 0) {
        // A nameless handler answers with an empty string, since Name() gives NULL.
        status = reply.AddString("result", Name() != NULL ? Name() : "");
    } else {
        // The suites are collected in a message of their own because they arrive under "suites",
        // while a property's answer belongs under "result". The loop ends with the list or at the
        // first failed add, whose status goes into "error".
        BMessage suites;
        status = GetSupportedSuites(&suites);
        const char* suite = NULL;
        for (int32 i = 0; status == B_OK && suites.FindString("suites", i, &suite) == B_OK; i++)
            status = reply.AddString("result", suite);
    }
    reply.AddInt32("error", status);
    message->SendReply(&reply);
    return true;
}
