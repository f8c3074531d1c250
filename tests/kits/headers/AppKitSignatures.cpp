// The Application Kit's message constants and its classes BHandler, BLooper, BApplication,
// BMessenger and BInvoker, held to the platform's signatures, defaults and hooks.
#include <AppDefs.h>
#include <Application.h>
#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Messenger.h>

#include "SignatureChecks.h"

// Message constants (AppDefs.h): system messages are '_' and three capitals.
static_assert(B_QUIT_REQUESTED == 0x5F515251 && B_CLOSE_REQUESTED == B_QUIT_REQUESTED);
// The codes are four ASCII bytes read from the high end: 0x5F525452 is '_', 'R', 'T', 'R'.
// Messages that are stored or sent to another process carry these numbers, so a changed value
// breaks both even though the code still compiles.
static_assert(B_READY_TO_RUN == 0x5F525452 && B_ABOUT_REQUESTED == 0x5F414252);
static_assert(B_ARGV_RECEIVED == 0x5F415247 && B_REFS_RECEIVED == 0x5F525243);
// Both names share one value, so the what field cannot tell them apart, and a switch that lists
// both as case labels does not compile. A receiver has to know from its own role which of the two
// it got.
static_assert(B_WINDOW_ACTIVATED == 0x5F414354 && B_APP_ACTIVATED == B_WINDOW_ACTIVATED);
static_assert(B_KEY_DOWN == 0x5F4B5944 && B_KEY_UP == 0x5F4B5955);
static_assert(B_MOUSE_DOWN == 0x5F4D444E && B_MOUSE_UP == 0x5F4D5550);
static_assert(B_MOUSE_MOVED == 0x5F4D4D56 && B_PULSE == 0x5F50554C);
static_assert(B_VALUE_CHANGED == 0x5F564348);
static_assert(B_VIEW_MOVED == 0x5F564D56 && B_VIEW_RESIZED == 0x5F565253);
// These differ from the view codes above by one byte, 0x57 for 'W' against 0x56 for 'V':
// 0x5F574D56 is the window's move and 0x5F564D56 the view's.
static_assert(B_WINDOW_MOVED == 0x5F574D56 && B_WINDOW_RESIZED == 0x5F575253);
static_assert(B_SCREEN_CHANGED == 0x5F534348);
static_assert(B_ZOOM == 0x5F575A4D && B_MINIMIZE == 0x5F574D4E && B_CANCEL == 0x5F434E43);
// From here on the codes have no leading underscore. The property commands start with 0x50, a 'P',
// so 0x50534554 reads 'PSET'.
static_assert(B_SET_PROPERTY == 0x50534554 && B_GET_PROPERTY == 0x50474554);
static_assert(B_CREATE_PROPERTY == 0x50435254 && B_DELETE_PROPERTY == 0x5044454C);
static_assert(B_COUNT_PROPERTIES == 0x50434E54 && B_EXECUTE_PROPERTY == 0x50455845);
static_assert(B_GET_SUPPORTED_SUITES == 0x53554954);
static_assert(B_REPLY == 0x52504C59 && B_NO_REPLY == 0x4E4F4E45);
static_assert(B_MESSAGE_NOT_UNDERSTOOD == 0x4D4E4F54 && B_SIMPLE_DATA == 0x44415441);
static_assert(B_CONTROL_INVOKED == 0x4349564B && B_CONTROL_MODIFIED == 0x434D4F44);
static_assert(B_WINDOW_MOVE_TO == 0x57444D54 && B_WINDOW_MOVE_BY == 0x57444D42);

// BHandler (Handler.h): archivable, with the scripting hooks.
HOLDS_BASE(BArchivable, BHandler);
// A BLooper or BApplication may be deleted through a BHandler pointer, which is undefined
// behaviour without a virtual destructor here.
static_assert(std::has_virtual_destructor_v<BHandler>);
HOLDS_CONSTRUCTOR(BHandler);
HOLDS_CONSTRUCTOR(BHandler, const char*);
HOLDS_CONSTRUCTOR(BHandler, BMessage*);
// The parameter list is a single macro argument: its parentheses keep the commas inside from
// splitting it. A trailing const belongs to the signature, so a getter that loses it no longer
// matches.
HOLDS_METHOD(BHandler, BLooper*, Looper, () const);
HOLDS_METHOD(BHandler, void, SetName, (const char*));
HOLDS_METHOD(BHandler, const char*, Name, () const);
HOLDS_METHOD(BHandler, BHandler*, NextHandler, () const);
HOLDS_METHOD(BHandler, bool, LockLooper, ());
// The result is a status_t while LockLooper gives a bool, so the tests for success are opposite:
// B_OK is 0 and reads as false in a condition.
HOLDS_METHOD(BHandler, status_t, LockLooperWithTimeout, (bigtime_t));
HOLDS_METHOD(BHandler, void, UnlockLooper, ());

// A method's type does not show whether it is virtual, so the hooks are held by override, which
// fails to compile when no base function is virtual with the same parameters and constness. The
// methods have no bodies, so this struct is for compiling and an object of it could not be linked.
struct HandlerHooks : BHandler
{
    void MessageReceived(BMessage*) override;
    void SetNextHandler(BHandler*) override;
    BHandler* ResolveSpecifier(BMessage*, int32, BMessage*, int32, const char*) override;
    status_t GetSupportedSuites(BMessage*) override;
};

// BLooper (Looper.h): a handler with a thread, constructed locked.
HOLDS_BASE(BHandler, BLooper);
static_assert(B_LOOPER_PORT_DEFAULT_CAPACITY == 100);
// The four forms add one argument at a time: name, priority, port capacity. That a shorter form
// works does not tell whether a default argument or a separate overload provides it.
HOLDS_CONSTRUCTOR(BLooper);
HOLDS_CONSTRUCTOR(BLooper, const char*);
HOLDS_CONSTRUCTOR(BLooper, const char*, int32);
HOLDS_CONSTRUCTOR(BLooper, const char*, int32, int32);
HOLDS_METHOD(BLooper, status_t, PostMessage, (uint32));
HOLDS_METHOD(BLooper, status_t, PostMessage, (BMessage*));
HOLDS_METHOD(BLooper, status_t, PostMessage, (uint32, BHandler*, BHandler*));
HOLDS_METHOD(BLooper, status_t, PostMessage, (BMessage*, BHandler*, BHandler*));
// The reply handler is left out, so the call needs a default for it. The cast matters in the next
// line: a bare NULL could convert to uint32 as well as to BMessage*, and the overload would be
// ambiguous.
HOLDS_CALL(BLooper, PostMessage(B_QUIT_REQUESTED, static_cast<BHandler*>(NULL)));
HOLDS_CALL(BLooper, PostMessage(static_cast<BMessage*>(NULL), static_cast<BHandler*>(NULL)));
HOLDS_METHOD(BLooper, BMessage*, CurrentMessage, () const);
// Detaching changes the looper and is not const, unlike CurrentMessage. The caller then keeps the
// message beyond its dispatch, which is how the silent peer leaves a request unanswered.
HOLDS_METHOD(BLooper, BMessage*, DetachCurrentMessage, ());
HOLDS_METHOD(BLooper, void, AddHandler, (BHandler*));
HOLDS_METHOD(BLooper, bool, RemoveHandler, (BHandler*));
HOLDS_METHOD(BLooper, int32, CountHandlers, () const);
HOLDS_METHOD(BLooper, BHandler*, HandlerAt, (int32) const);
HOLDS_METHOD(BLooper, int32, IndexOf, (BHandler*) const);
HOLDS_METHOD(BLooper, BHandler*, PreferredHandler, () const);
HOLDS_METHOD(BLooper, void, SetPreferredHandler, (BHandler*));
HOLDS_METHOD(BLooper, bool, Lock, ());
HOLDS_METHOD(BLooper, void, Unlock, ());
HOLDS_METHOD(BLooper, status_t, LockWithTimeout, (bigtime_t));
HOLDS_METHOD(BLooper, bool, IsLocked, () const);
HOLDS_METHOD(BLooper, thread_id, Thread, () const);
HOLDS_METHOD(BLooper, team_id, Team, () const);
HOLDS_STATIC(BLooper, BLooper*, LooperForThread, (thread_id));

// Run returns a thread_id, and a subclass must keep that return type for its override to compile.
struct LooperHooks : BLooper
{
    void DispatchMessage(BMessage*, BHandler*) override;
    void MessageReceived(BMessage*) override;
    thread_id Run() override;
    void Quit() override;
    bool QuitRequested() override;
};

// BApplication (Application.h): the looper of the program, run in the calling thread.
HOLDS_BASE(BLooper, BApplication);
HOLDS_CONSTRUCTOR(BApplication, const char*);
HOLDS_CONSTRUCTOR(BApplication, const char*, status_t*);
HOLDS_METHOD(BApplication, status_t, InitCheck, () const);
HOLDS_METHOD(BApplication, int32, CountWindows, () const);
HOLDS_METHOD(BApplication, BWindow*, WindowAt, (int32) const);
HOLDS_METHOD(BApplication, bool, IsLaunching, () const);
HOLDS_METHOD(BApplication, void, SetPulseRate, (bigtime_t));
HOLDS_METHOD(BApplication, status_t, GetAppInfo, (app_info*) const);
HOLDS_STATIC(BApplication, BResources*, AppResources, ());
// The application's messenger is an object, not a pointer.
static_assert(std::is_same_v<decltype(be_app), BApplication*>);
// decltype of a plain name gives its declared type, so a pointer, a reference or a const object
// would fail here.
static_assert(std::is_same_v<decltype(be_app_messenger), BMessenger>);

// Run, Quit and QuitRequested are virtual in BLooper already, and override accepts a function from
// any base. These lines therefore hold even if BApplication declares none of them itself.
struct ApplicationHooks : BApplication
{
    thread_id Run() override;
    void Quit() override;
    // The bool is the answer to the quit: false declines it and the loop goes on, as the probe
    // does in its decline mode.
    bool QuitRequested() override;
    void ReadyToRun() override;
    void Pulse() override;
    void ArgvReceived(int32, char**) override;
    void AppActivated(bool) override;
    void RefsReceived(BMessage*) override;
    void AboutRequested() override;
    void MessageReceived(BMessage*) override;
    BHandler* ResolveSpecifier(BMessage*, int32, BMessage*, int32, const char*) override;
    status_t GetSupportedSuites(BMessage*) override;
};

// BMessenger (Messenger.h): replies go to a messenger passed by value.
HOLDS_CONSTRUCTOR(BMessenger);
HOLDS_CONSTRUCTOR(BMessenger, const char*);
HOLDS_CONSTRUCTOR(BMessenger, const char*, team_id);
HOLDS_CONSTRUCTOR(BMessenger, const char*, team_id, status_t*);
HOLDS_CONSTRUCTOR(BMessenger, const BHandler*);
HOLDS_CONSTRUCTOR(BMessenger, const BHandler*, const BLooper*);
HOLDS_CONSTRUCTOR(BMessenger, const BHandler*, const BLooper*, status_t*);
HOLDS_CONSTRUCTOR(BMessenger, const BMessenger&);
HOLDS_METHOD(BMessenger, BMessenger&, operator=, (const BMessenger&));
HOLDS_METHOD(BMessenger, bool, operator==, (const BMessenger&) const);
// Equality is a member, while these two are free functions taking both messengers. The ordering
// lets messengers serve as keys of a std::map or std::set.
HOLDS_FUNCTION(bool, operator<, (const BMessenger&, const BMessenger&));
HOLDS_FUNCTION(bool, operator!=, (const BMessenger&, const BMessenger&));
HOLDS_METHOD(BMessenger, status_t, SendMessage, (uint32, BHandler*) const);
// A single argument has to choose one overload. If the BMessage* reply of the other uint32 form
// had a default too, this call would be ambiguous.
HOLDS_CALL(BMessenger, SendMessage(B_QUIT_REQUESTED));
HOLDS_METHOD(BMessenger, status_t, SendMessage, (BMessage*, BHandler*, bigtime_t) const);
// The same rule binds the three BMessage* forms: the one with a reply handler may default its
// second argument, while the BMessenger and BMessage* forms must require theirs.
HOLDS_CALL(BMessenger, SendMessage(static_cast<BMessage*>(NULL)));
HOLDS_METHOD(BMessenger, status_t, SendMessage, (BMessage*, BMessenger, bigtime_t) const);
HOLDS_CALL(BMessenger, SendMessage(static_cast<BMessage*>(NULL), BMessenger()));
HOLDS_METHOD(BMessenger, status_t, SendMessage, (uint32, BMessage*) const);
// The first time limit is for the delivery and the second for the reply, both in microseconds: the
// probe's 5000000 is five seconds for each. The next line leaves both out, the form in which the
// probe waits without limit.
HOLDS_METHOD(BMessenger, status_t, SendMessage, (BMessage*, BMessage*, bigtime_t, bigtime_t) const);
HOLDS_CALL(BMessenger, SendMessage(static_cast<BMessage*>(NULL), static_cast<BMessage*>(NULL)));
HOLDS_METHOD(BMessenger, bool, IsValid, () const);
HOLDS_METHOD(BMessenger, bool, IsTargetLocal, () const);
HOLDS_METHOD(BMessenger, BHandler*, Target, (BLooper**) const);
HOLDS_METHOD(BMessenger, bool, LockTarget, () const);
HOLDS_METHOD(BMessenger, status_t, LockTargetWithTimeout, (bigtime_t) const);
HOLDS_METHOD(BMessenger, team_id, Team, () const);

// BInvoker (Invoker.h): the model message and target of controls and lists.
static_assert(std::has_virtual_destructor_v<BInvoker>);
HOLDS_CONSTRUCTOR(BInvoker);
HOLDS_CONSTRUCTOR(BInvoker, BMessage*, const BHandler*);
HOLDS_CONSTRUCTOR(BInvoker, BMessage*, const BHandler*, const BLooper*);
HOLDS_CONSTRUCTOR(BInvoker, BMessage*, BMessenger);
HOLDS_METHOD(BInvoker, BMessage*, Message, () const);
HOLDS_METHOD(BInvoker, uint32, Command, () const);
// The handler is the return value, and the looper is written through the pointer. The next line
// needs a default for that pointer, so callers who want just the handler can leave it out.
HOLDS_METHOD(BInvoker, BHandler*, Target, (BLooper**) const);
HOLDS_CALL(BInvoker, Target());
HOLDS_METHOD(BInvoker, BMessenger, Messenger, () const);
HOLDS_METHOD(BInvoker, status_t, InvokeNotify, (BMessage*, uint32));
HOLDS_CALL(BInvoker, InvokeNotify(static_cast<BMessage*>(NULL)));
HOLDS_METHOD(BInvoker, status_t, SetTimeout, (bigtime_t));
HOLDS_METHOD(BInvoker, bigtime_t, Timeout, () const);
HOLDS_CALL(BInvoker, SetTarget(static_cast<const BHandler*>(NULL)));
// Without an argument the message must have a default. A subclass that overrides Invoke has to
// repeat that default, since it is taken from the static type of the object.
HOLDS_CALL(BInvoker, Invoke());

// Both SetTarget forms are virtual. A subclass that overrides one hides the other from calls
// through its own type, unless it declares both or adds a using declaration.
struct InvokerHooks : BInvoker
{
    status_t SetMessage(BMessage*) override;
    status_t SetTarget(const BHandler*, const BLooper*) override;
    status_t SetTarget(BMessenger) override;
    status_t Invoke(BMessage*) override;
};
