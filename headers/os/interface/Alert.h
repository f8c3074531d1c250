// A small modal window that asks the user to choose between up to three buttons.
#ifndef _ALERT_H
#define _ALERT_H

#include <memory>

#include <InterfaceDefs.h>
#include <Window.h>

class BButton;
class BInvoker;
class BTextView;

enum alert_type
{
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT
};

enum button_spacing
{
    B_EVEN_SPACING = 0,
    B_OFFSET_SPACING
};

namespace BPrivate {
class AlertView;
struct AlertState;
} // namespace BPrivate

// Buttons are numbered 0, 1, 2 from left to right; the rightmost is the default button and
// answers Enter. Escape answers with the button whose shortcut is B_ESCAPE: by default the
// button labelled "Cancel" or "No" if there is one, else the only button of a one-button
// alert; an alert with several buttons and none of those labels ignores Escape. Other
// shortcuts set with SetShortcut answer their key, with or without the Command key.
//
// An alert must be made with new; it deletes itself once answered, so the pointer is dead
// after Go().
class BAlert : public BWindow
{
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = NULL,
           const char* button2 = NULL, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    BAlert(const char* title, const char* text, const char* button0, const char* button1,
           const char* button2, button_width width, button_spacing spacing,
           alert_type type = B_INFO_ALERT);
    // Not archived here: an alert lives for one Go(), which deletes it, and its buttons and
    // text are only ever given to its constructor. Archive() returns B_NOT_ALLOWED.
    BAlert(BMessage* archive) = delete;
    static BArchivable* Instantiate(BMessage* archive) = delete;
    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    virtual ~BAlert();

    // Shows the alert centred on the screen (over the calling thread's window, if it is a
    // window's thread, as a modal child of it), waits until the user answers, and returns the
    // button's index, or -1 when the alert was asked to quit. The alert is deleted before Go
    // returns.
    int32 Go();
    // Shows the alert and returns at once; the answer is posted as the int32 "which" of a
    // copy of the invoker's message. The alert takes the invoker and deletes it, and deletes
    // itself, after the answer. NULL gives an alert whose answer posts nothing.
    status_t Go(BInvoker* invoker);

    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;
    BButton* ButtonAt(int32 index) const;
    // The text is drawn by the alert's own view; there is no editable text view behind it.
    BTextView* TextView() const;
    alert_type Type() const;

    virtual void MessageReceived(BMessage* message);
    virtual void DispatchMessage(BMessage* message, BHandler* target);
    virtual bool QuitRequested();

private:
    void _Init(const char* text, const char* button0, const char* button1, const char* button2,
               button_width width, button_spacing spacing, alert_type type);
    void _LayOut(button_width width, button_spacing spacing);
    void _Position();
    void _ShowActivated();
    void _Answer(int32 index);

    BPrivate::AlertView* fView;
    BButton* fButtons[3];
    char fShortcuts[3];
    int32 fButtonCount;
    alert_type fType;
    BInvoker* fInvoker;
    std::shared_ptr<BPrivate::AlertState> fState;
};

#endif // _ALERT_H
