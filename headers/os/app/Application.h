// BApplication: the process's application object and its main message loop.
//
// The constructor registers the application in the roster under its signature ("application/
// ..."), so that other programs reach it with BMessenger(signature); Run() runs the loop on
// the calling thread. SIGINT and SIGTERM become a B_QUIT_REQUESTED posted to the application.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <atomic>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Messenger.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

class BResources;
struct app_info;
class BWindow;

namespace BPrivate {
class AppListener;
} // namespace BPrivate

class BApplication : public BLooper
{
public:
    // A failure to start (a bad signature, a signature that a live application holds, an
    // unusable roster) prints the error and ends the process.
    BApplication(const char* signature);
    // Reports a failure through error and InitCheck() instead; such an application has no
    // roster entry, and be_app does not point to it.
    BApplication(const char* signature, status_t* error);
    // Not archived here: the application object is made once per process, from the
    // signature under which it registers in the roster, and an archive would bring nothing
    // else back. Declared so that BApplication(NULL) is as ambiguous as on the platform;
    // Archive() returns B_NOT_ALLOWED.
    BApplication(BMessage* archive) = delete;
    static BArchivable* Instantiate(BMessage* archive) = delete;
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    // Delete only after Run() has returned (or when Run() was never called).
    virtual ~BApplication();

    status_t InitCheck() const;

    // Runs the loop on the calling thread until the application quits.
    virtual thread_id Run();
    // Ends the loop; the object stays (Run() returns at once when Quit() came first).
    virtual void Quit();
    // Asks every window (with a synchronous B_QUIT_REQUESTED; a window that is gone agrees);
    // true when all agreed.
    virtual bool QuitRequested();

    virtual void ReadyToRun();
    virtual void Pulse();
    virtual void ArgvReceived(int32 argc, char** argv);
    virtual void AppActivated(bool active);
    virtual void RefsReceived(BMessage* message);
    virtual void AboutRequested();

    virtual void MessageReceived(BMessage* message);
    virtual void DispatchMessage(BMessage* message, BHandler* handler);

    // Scripting suite "suite/vnd.Be-application": "Window" by index, reverse index and name
    // (the message goes on to that window's looper, which resolves the rest), count "Window",
    // get "Name".
    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
                                       int32 what, const char* property);
    virtual status_t GetSupportedSuites(BMessage* data);

    // Defined by the Interface Kit, which knows BWindow.
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;

    bool IsLaunching() const;
    // Posts B_PULSE to the application every rate microseconds (0: never).
    void SetPulseRate(bigtime_t rate);

    const char* Signature() const;
    // This application as the roster lists it (BRoster::GetRunningAppInfo); B_NO_INIT for
    // one that did not start, B_BAD_VALUE for NULL.
    status_t GetAppInfo(app_info* info) const;

    // The resources of the running executable (defined by the Storage Kit).
    static BResources* AppResources();

private:
    void _Init(const char* signature, status_t* error);
    bool _QuitBeforeRun();
    void _StopTakingMessages();
    void _ForwardToWindow(BMessage* message, BLooper* window);
    void _ReplyScriptingError(BMessage* message, status_t error, const char* text);
    bool _QuitAllWindows();

    status_t fInitError;
    BString fSignature;
    // Set on the application's thread; IsLaunching() reads it on any.
    std::atomic<bool> fReadyToRunCalled;
    // Quit() came before Run(). Guarded by the looper's state mutex, like the flag that says
    // whether Run() was called: Quit() may come from another thread just as Run() starts.
    bool fQuitBeforeRun;
    BPrivate::AppListener* fListener;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif // _APPLICATION_H
