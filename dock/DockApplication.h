// The dock's application object. It registers the signature the preferences window looks
// for and hands every request whose outermost specifier is the window "Dock" on to that
// window (the platform's default handling of "Window"). Every other request gets a failure
// reply here, so that no request goes unanswered.
#ifndef DOCK_APPLICATION_H
#define DOCK_APPLICATION_H

#include <Application.h>

class RequestLog;

class DockApplication : public BApplication
{
public:
    static const char* const kSignature;

    DockApplication(RequestLog* log, status_t* error);

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
                               const char* property) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    BHandler* _ResolveWindow(BMessage* message, int32 index, BMessage* specifier, int32 what,
                             const char* property);
    void _Refuse(BMessage* request, status_t status, const char* problem);

    RequestLog* fLog;
};

#endif // DOCK_APPLICATION_H
