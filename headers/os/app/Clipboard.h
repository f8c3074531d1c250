// BClipboard: data that programs hand each other through cut, copy and paste. be_clipboard
// is the system's clipboard; other names make clipboards of their own.
//
// Lock() the clipboard, then read Data() or Clear() it, add to Data() and Commit(); Unlock().
// The data is a message with one field per form of the content, named after its MIME type:
// text is "text/plain" (B_MIME_TYPE, UTF-8, without a terminating NUL).
//
// Where the data lives is the display's business. On X the system clipboard is the
// CLIPBOARD selection, shared with every X program (text crosses as "text/plain"; the rest of
// the message stays in this process); what this process committed lasts while it runs, as
// with any X program. Offscreen, and under any other name, the data stays in this process.
#ifndef _CLIPBOARD_H
#define _CLIPBOARD_H

#include <memory>

#include <SupportDefs.h>

class BMessage;

namespace BPrivate {
class ClipboardBacking;
struct ClipboardState;
} // namespace BPrivate

class BClipboard
{
public:
    // transient is accepted for the platform's sake: no clipboard is kept on disk here.
    BClipboard(const char* name, bool transient = false);
    virtual ~BClipboard();

    const char* Name() const;

    // The number of changes of the clipboard as of this object's last look at it, and now.
    uint32 LocalCount() const;
    uint32 SystemCount() const;

    // Nests; only the thread that holds the lock may touch Data(). The outermost Lock()
    // forgets what the object held, so that Data() shows the clipboard as it is now.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // Empties Data() (the clipboard itself changes at Commit()).
    status_t Clear();
    // Makes Data() the clipboard's content. With failIfChanged, B_ERROR when someone else
    // changed the clipboard since this object last looked at it.
    status_t Commit();
    status_t Commit(bool failIfChanged);
    // Throws away what was changed in Data() since the last look at the clipboard.
    status_t Revert();

    // The content, read from the clipboard when first asked for after Lock(); owned by the
    // clipboard. NULL when the caller does not hold the lock.
    BMessage* Data() const;

private:
    BClipboard(const BClipboard&) = delete;
    BClipboard& operator=(const BClipboard&) = delete;

    void _Load() const;

    std::unique_ptr<BPrivate::ClipboardState> fState;
};

extern BClipboard* be_clipboard;

#endif // _CLIPBOARD_H
