// Where a BClipboard's data lives: a store in this process, or the display's (the X
// selections). The display backend gives each name its backing (ClipboardBackingFor), so
// that the App Kit never sees the window system.
#ifndef _CLIPBOARD_BACKING_H
#define _CLIPBOARD_BACKING_H

#include <mutex>

#include <Message.h>
#include <SupportDefs.h>

class BClipboard;

namespace BPrivate {

// The name of the clipboard that stands for X's PRIMARY selection: the text last selected
// with the mouse, which a middle click pastes.
extern const char* const kPrimarySelectionName;

// That clipboard, for the text views.
BClipboard* PrimarySelection();

// Thread-safe; Read() may wait a moment for another program to answer.
class ClipboardBacking
{
public:
    virtual ~ClipboardBacking();

    // Replaces data with the clipboard's content now (empty when there is none).
    virtual status_t Read(BMessage* data) = 0;
    // Makes data the clipboard's content, for this process and for the others.
    virtual status_t Write(const BMessage& data) = 0;
    // Grows at every change of the content that this process knows of.
    virtual uint32 Count() = 0;
};

// A clipboard that lives in this process only.
class LocalClipboardBacking : public ClipboardBacking
{
public:
    status_t Read(BMessage* data) override;
    status_t Write(const BMessage& data) override;
    uint32 Count() override;

private:
    std::mutex fLock;
    BMessage fData;
    uint32 fCount = 0;
};

// Defined by the display backend: the backing of the clipboard called name, which lives as
// long as the process. Never NULL.
ClipboardBacking* ClipboardBackingFor(const char* name);

} // namespace BPrivate

#endif // _CLIPBOARD_BACKING_H
