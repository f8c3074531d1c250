// BLooper: a message queue and the thread that empties it.
//
// A looper is constructed locked by the constructing thread; Run() starts its thread and
// releases that lock. Messages posted to it are copied and queued; its thread dispatches
// them one at a time with the looper locked. The lock nests and knows its owner thread.
// Quit() deletes the looper: never delete a looper whose thread runs.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <memory>

#include <Handler.h>
#include <List.h>
#include <OS.h>
#include <SupportDefs.h>

class BMessage;

namespace BPrivate {
class LooperPrivate;
struct LooperState;
class MessageLoop;
} // namespace BPrivate

#define B_LOOPER_PORT_DEFAULT_CAPACITY 100

class BLooper : public BHandler
{
public:
    BLooper(const char* name = NULL, int32 priority = B_NORMAL_PRIORITY,
            int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    // A looper of the archive's name, constructed locked as any other. The archive holds the
    // name only: the priority and the capacity change nothing here, and the handlers and
    // the queue are not archived.
    BLooper(BMessage* archive);
    static BArchivable* Instantiate(BMessage* archive);
    // Deletes the messages still queued (a waiting sender gets B_NO_REPLY) and removes every
    // handler; it does not delete them.
    virtual ~BLooper();

    // Each form copies the message; the caller keeps it. Without a handler the looper itself
    // is the target; a NULL handler means the preferred handler. A handler of another looper
    // gives B_MISMATCHED_VALUES. Replies go to replyTo, else to be_app_messenger.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = NULL);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = NULL);

    // Hands message to handler->MessageReceived(), except B_QUIT_REQUESTED aimed at the
    // looper, which asks QuitRequested() and quits on true (replying bool "result" when the
    // sender waits).
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);

    // The message being dispatched, owned by the looper; NULL outside dispatch.
    BMessage* CurrentMessage() const;
    // Takes the current message over: the caller deletes it (and may reply to it later).
    BMessage* DetachCurrentMessage();

    // The looper does not own its handlers: removing or deleting the looper leaves them.
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;
    int32 IndexOf(BHandler* handler) const;

    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    // Starts the looper's thread and releases the lock the constructor took.
    virtual thread_id Run();
    // Must be called with the looper locked. Deletes the looper: from another thread, after
    // its thread has finished; from its own thread, as soon as the current dispatch returns
    // (the caller must not touch the looper after that dispatch).
    virtual void Quit();
    virtual bool QuitRequested();

    // Lock() returns false when the looper is gone. Locks nest and must balance.
    bool Lock();
    void Unlock();
    status_t LockWithTimeout(bigtime_t timeout);
    // True when the calling thread holds the lock.
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

    thread_id Thread() const;
    team_id Team() const;
    static BLooper* LooperForThread(thread_id thread);

    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property);
    virtual status_t GetSupportedSuites(BMessage* data);

protected:
    // Called on the looper's thread, with the looper locked, each time the loop has
    // dispatched every queued message and is about to wait for more.
    virtual void _MessageQueueDrained();

private:
    friend class BApplication;
    friend class BPrivate::LooperPrivate;
    friend class BPrivate::MessageLoop;

    BLooper(const BLooper&) = delete;
    BLooper& operator=(const BLooper&) = delete;

    static void* _ThreadEntry(void* data);
    status_t _Post(BMessage* message, BHandler* handler, bool preferred, BHandler* replyTo);

    std::shared_ptr<BPrivate::LooperState> fState;
};

#endif // _LOOPER_H
