// BHandler: an object that receives messages on the thread of the looper it belongs to.
//
// A handler belongs to at most one looper at a time (BLooper::AddHandler). Messages that a
// handler does not understand travel along its chain of next handlers; at the end of the
// chain a scripting request gets the B_MESSAGE_NOT_UNDERSTOOD reply.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <Archivable.h>
#include <OS.h>
#include <String.h>
#include <SupportDefs.h>

class BLooper;
class BMessage;

namespace BPrivate {
class LooperPrivate;
} // namespace BPrivate

class BHandler : public BArchivable
{
public:
    BHandler(const char* name = NULL);
    // Takes the name from the archive's "_name" field.
    BHandler(BMessage* archive);
    // Leaves its looper first, so that no looper keeps a dangling handler.
    virtual ~BHandler();

    // The name goes in "_name". Neither the looper nor the next handler is archived.
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    // Answers the basic scripting of every handler ("InternalName", "Suites" and
    // B_GET_SUPPORTED_SUITES), else hands the message to the next handler; at the end of
    // the chain a scripting request is answered B_MESSAGE_NOT_UNDERSTOOD. Never deletes
    // message.
    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const;

    void SetName(const char* name);
    // NULL when the handler has no name.
    const char* Name() const;

    virtual void SetNextHandler(BHandler* handler);
    BHandler* NextHandler() const;

    // Returns the handler that takes the message or looks at its next specifier: itself when
    // it handles the request, another handler of the same looper after popping the
    // specifier, or NULL after posting the message elsewhere or replying. This version
    // accepts B_GET_PROPERTY of "InternalName" and "Suites" and
    // B_GET_SUPPORTED_SUITES, and answers everything else B_MESSAGE_NOT_UNDERSTOOD.
    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property);
    // Adds "suite/vnd.Be-handler" to the "suites" field of data.
    virtual status_t GetSupportedSuites(BMessage* data);

    // Lock the looper the handler belongs to; false / an error when it has none.
    bool LockLooper();
    status_t LockLooperWithTimeout(bigtime_t timeout);
    void UnlockLooper();

private:
    friend class BLooper;
    friend class BPrivate::LooperPrivate;

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    void _ReplyNotUnderstood(BMessage* message);
    bool _AnswerBasicScripting(BMessage* message);

    // Names the handler in queued messages and messengers, never reused, so that a message
    // for a handler that is gone cannot reach another one made at the same address.
    const int64 fToken;
    BString fName;
    bool fHasName;
    BLooper* fLooper;
    BHandler* fNextHandler;
};

#endif // _HANDLER_H
