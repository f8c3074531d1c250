// The clipboards of the X11 display: the CLIPBOARD selection (the system clipboard) and
// PRIMARY (the text last selected with the mouse). Writing one makes this process the
// selection's owner, answering other programs from the display thread; reading one asks the
// owner for its text and waits a moment for the answer.
//
// Text crosses as UTF8_STRING, or as Latin-1 STRING to and from programs that know no
// better. Content too large for one request (the INCR protocol) is not offered, and not taken.
#ifndef _X11_SELECTION_H
#define _X11_SELECTION_H

#include <ClipboardBacking.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace BPrivate {

class X11Display;
struct X11Atoms;

// What we give a program that asks our selection for a target.
struct SelectionAnswer
{
    xcb_atom_t type = XCB_ATOM_NONE;
    uint8 format = 8;
    std::string bytes;         // format 8
    std::vector<uint32> longs; // format 32
};

// The answer for a target given our text (when the content has text) and the time we took
// the selection; false for a target we do not offer.
bool AnswerForTarget(xcb_atom_t target, const X11Atoms& atoms, bool hasText,
                     const std::string& utf8, xcb_timestamp_t ownedSince, SelectionAnswer* answer);

// Tells the program that asked for a selection where the answer is: property, or
// XCB_ATOM_NONE for a refusal.
void NotifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t* request,
                     xcb_atom_t property);

// Latin-1 text (a STRING) in UTF-8.
std::string UTF8FromLatin1(const std::string& latin1);

class X11Selection : public ClipboardBacking
{
public:
    // PRIMARY, or else CLIPBOARD.
    X11Selection(X11Display* display, bool primary);

    xcb_atom_t Atom() const;

    status_t Read(BMessage* data) override;
    status_t Write(const BMessage& data) override;
    uint32 Count() override;

    // The display thread hands over the selection events of this selection.
    void HandleRequest(const xcb_selection_request_event_t* event);
    void HandleClear(const xcb_selection_clear_event_t* event);
    void HandleNotify(const xcb_selection_notify_event_t* event);

private:
    bool _Fetch(std::string* text);
    status_t _Convert(xcb_atom_t target, std::string* bytes, xcb_atom_t* type);
    bool _TakeProperty(std::string* bytes, xcb_atom_t* type);

    X11Display* fDisplay;
    bool fPrimary;

    std::mutex fLock;
    bool fOwned = false;
    xcb_timestamp_t fOwnedSince = XCB_CURRENT_TIME;
    BMessage fData;
    bool fHasText = false;
    std::string fText;
    uint32 fCount = 0;

    // One read at a time waits for its answer.
    std::mutex fReadLock;
    std::condition_variable fAnswered;
    bool fAwaiting = false;
    xcb_atom_t fAwaitedTarget = XCB_ATOM_NONE;
    bool fArrived = false;
    xcb_atom_t fArrivedProperty = XCB_ATOM_NONE;
};

} // namespace BPrivate

#endif // _X11_SELECTION_H
