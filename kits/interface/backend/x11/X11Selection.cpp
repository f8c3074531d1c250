/*
 * Shares text with other X programs through a selection, as its owner or as a reader. Write keeps
 * the data here and claims the selection, after which HandleRequest serves it until HandleClear
 * gives it up. Read returns our own data or asks the owner through _Fetch and _Convert, which
 * sleep until HandleNotify reports the answer. Read must therefore not run on the thread that
 * delivers the events, or the answer could not come in. fLock guards the ownership and the awaited
 * answer; fReadLock, taken before it, lets one conversion run at a time.
 */
#include "X11Selection.h"

#include "WindowHints.h"
#include "X11Atoms.h"
#include "X11Display.h"

#include <TypeConstants.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// A program that holds the selection but does not answer costs a paste this long.
const auto kAnswerTimeout = std::chrono::seconds(1);
// The most we take from another program, in bytes.
const uint32 kMaximumTextBytes = 4 * 1024 * 1024;
// ChangeProperty's own header before its data.
const uint32 kChangePropertyHeaderBytes = 24;

// The one field exchanged with other programs. The other fields of a written message reach only a
// Read in this process while we own the selection.
const char kTextField[] = "text/plain";

// Waits for the server's reply; a failed request counts as no owner.
xcb_window_t OwnerOf(xcb_connection_t* connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), NULL);
    if (reply == NULL)
        return XCB_WINDOW_NONE;
    xcb_window_t owner = reply->owner;
    free(reply);
    return owner;
}

// ICCCM: a timestamp of 0 (CurrentTime) says nothing about when the selection was taken.
bool IsBefore(xcb_timestamp_t time, xcb_timestamp_t ownedSince)
{
    // With ownership since 5000, a time of 4000 is before it, but 0 on either side never is.
    return time != XCB_CURRENT_TIME && ownedSince != XCB_CURRENT_TIME && time < ownedSince;
}

} // namespace

// Fills in the answer for one requested target; false means the request is to be refused. TARGETS
// and TIMESTAMP are answered even when there is no text.
bool AnswerForTarget(xcb_atom_t target, const X11Atoms& atoms, bool hasText,
                     const std::string& utf8, xcb_timestamp_t ownedSince, SelectionAnswer* answer)
{
    if (target == atoms.targets) {
        answer->type = XCB_ATOM_ATOM;
        answer->format = 32;
        answer->longs = {atoms.targets, atoms.timestamp};
        // This list must agree with the branches below: a target named here has to be answered
        // there.
        if (hasText) {
            answer->longs.insert(answer->longs.end(),
                                 {atoms.utf8String, XCB_ATOM_STRING, atoms.text,
                                  atoms.textPlainUtf8, atoms.textPlain});
        }
        return true;
    }
    if (target == atoms.timestamp) {
        answer->type = XCB_ATOM_INTEGER;
        answer->format = 32;
        answer->longs = {ownedSince};
        return true;
    }
    if (!hasText)
        return false;
    answer->format = 8;
    if (target == XCB_ATOM_STRING) {
        answer->type = XCB_ATOM_STRING;
        answer->bytes = Latin1FromUTF8(utf8.c_str());
        return true;
    }
    // TEXT lets the owner choose its encoding; the MIME forms are typed as asked.
    if (target == atoms.utf8String || target == atoms.text) {
        answer->type = atoms.utf8String;
        answer->bytes = utf8;
        return true;
    }
    if (target == atoms.textPlainUtf8 || target == atoms.textPlain) {
        answer->type = target;
        answer->bytes = utf8;
        return true;
    }
    return false;
}

std::string UTF8FromLatin1(const std::string& latin1)
{
    std::string utf8;
    for (char character : latin1) {
        // Where char is signed, 0xE9 would be negative and pass for ASCII without this cast.
        unsigned char byte = (unsigned char)character;
        if (byte < 0x80) {
            utf8 += character;
        } else {
            // Latin-1 codes equal the first 256 of Unicode, so two bytes are enough: 0xE9 gives
            // 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            utf8 += (char)(0xc0 | (byte >> 6));
            utf8 += (char)(0x80 | (byte & 0x3f));
        }
    }
    return utf8;
}

X11Selection::X11Selection(X11Display* display, bool primary) : fDisplay(display), fPrimary(primary)
{
}

xcb_atom_t X11Selection::Atom() const
{
    return fPrimary ? (xcb_atom_t)XCB_ATOM_PRIMARY : fDisplay->Atoms().clipboard;
}

status_t X11Selection::Read(BMessage* data)
{
    if (data == NULL)
        return B_BAD_VALUE;
    {
        // The lock ends with this block because _Convert takes it again, and HandleNotify needs it
        // to deliver the answer.
        std::lock_guard<std::mutex> guard(fLock);
        if (fOwned) {
            *data = fData;
            return B_OK;
        }
    }
    data->MakeEmpty();
    std::string text;
    // No owner, a refusal or a timeout leaves the message empty and still returns B_OK.
    if (_Fetch(&text))
        data->AddData(kTextField, B_MIME_TYPE, text.data(), (ssize_t)text.size());
    return B_OK;
}

status_t X11Selection::Write(const BMessage& data)
{
    const void* text = NULL;
    ssize_t size = 0;
    bool hasText = data.FindData(kTextField, B_MIME_TYPE, &text, &size) == B_OK;
    // ICCCM: the selection is taken with the time of the event that asked for it.
    xcb_timestamp_t time = fDisplay->LastInputTime();
    {
        // The state is set before the server is asked: once it names us owner, a request may reach
        // the display thread at once and would be refused if fOwned were still false.
        std::lock_guard<std::mutex> guard(fLock);
        fData = data;
        fHasText = hasText;
        fText.assign(hasText ? (const char*)text : "", hasText ? (size_t)size : 0);
        fOwned = true;
        fOwnedSince = time;
        fCount++;
    }
    xcb_connection_t* connection = fDisplay->Connection();
    xcb_window_t window = fDisplay->SelectionWindow();
    // This request has no reply. Asking for the owner afterwards sends it out and shows whether it
    // took effect.
    xcb_set_selection_owner(connection, window, Atom(), time);
    // The server refuses a time older than the current owner's.
    if (OwnerOf(connection, Atom()) == window)
        return B_OK;
    std::lock_guard<std::mutex> guard(fLock);
    // Read and HandleRequest check fOwned before they use the data, so clearing the flag is enough
    // to withdraw it.
    fOwned = false;
    return B_ERROR;
}

uint32 X11Selection::Count()
{
    // The count rises with each Write and each clear that ends our ownership, not when the
    // selection passes between other programs.
    std::lock_guard<std::mutex> guard(fLock);
    return fCount;
}

bool X11Selection::_Fetch(std::string* text)
{
    // Conversions share one property and one awaited target, so a second reader waits here.
    std::lock_guard<std::mutex> reading(fReadLock);
    xcb_window_t owner = OwnerOf(fDisplay->Connection(), Atom());
    if (owner == XCB_WINDOW_NONE || owner == fDisplay->SelectionWindow())
        return false;
    // What the owner sends is typed by its encoding, whatever was asked for.
    std::string bytes;
    xcb_atom_t type;
    const X11Atoms& atoms = fDisplay->Atoms();
    // UTF-8 comes first because Latin-1 cannot hold every character. A refusal or an unusable type
    // moves on to STRING.
    for (xcb_atom_t target : {atoms.utf8String, (xcb_atom_t)XCB_ATOM_STRING}) {
        status_t status = _Convert(target, &bytes, &type);
        // An owner that does not answer will not answer the next question either.
        if (status == B_TIMED_OUT)
            return false;
        if (status != B_OK)
            continue;
        if (type == XCB_ATOM_STRING) {
            *text = UTF8FromLatin1(bytes);
            return true;
        }
        if (type == atoms.utf8String || type == atoms.textPlainUtf8) {
            text->swap(bytes);
            return true;
        }
    }
    return false;
}

// Asks the owner to put the selection, as target, into our window's property, and takes it.
// B_TIMED_OUT when the owner did not answer, B_ERROR when it refused.
status_t X11Selection::_Convert(xcb_atom_t target, std::string* bytes, xcb_atom_t* type)
{
    const X11Atoms& atoms = fDisplay->Atoms();
    xcb_connection_t* connection = fDisplay->Connection();
    {
        // Set before the request goes out, as the answer may arrive before the wait starts;
        // fArrived then ends the wait at once.
        std::lock_guard<std::mutex> guard(fLock);
        fAwaiting = true;
        fAwaitedTarget = target;
        fArrived = false;
    }
    xcb_convert_selection(connection, fDisplay->SelectionWindow(), Atom(), target,
                          atoms.selectionProperty, fDisplay->LastInputTime());
    // Without the flush the request could stay in XCB's buffer while the time runs out.
    xcb_flush(connection);

    std::unique_lock<std::mutex> lock(fLock);
    bool arrived = fAnswered.wait_for(lock, kAnswerTimeout, [this]() { return fArrived; });
    // From here HandleNotify drops a late answer, as nothing is awaited.
    fAwaiting = false;
    if (!arrived)
        return B_TIMED_OUT;
    if (fArrivedProperty == XCB_ATOM_NONE)
        return B_ERROR;
    // Reading the property is a round trip, and the display thread must not be held up on fLock
    // meanwhile.
    lock.unlock();
    return _TakeProperty(bytes, type) ? B_OK : B_ERROR;
}

bool X11Selection::_TakeProperty(std::string* bytes, xcb_atom_t* type)
{
    const X11Atoms& atoms = fDisplay->Atoms();
    xcb_connection_t* connection = fDisplay->Connection();
    xcb_window_t window = fDisplay->SelectionWindow();
    // The length is in units of four bytes, and the 1 deletes the property once it is read to its
    // end. A text of 5 MB leaves bytes_after above 0 and is refused whole, not cut short.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, atoms.selectionProperty, XCB_GET_PROPERTY_TYPE_ANY,
                         0, kMaximumTextBytes / 4),
        NULL);
    if (reply == NULL)
        return false;
    // A property that was not read to its end is not deleted by the read.
    bool whole = reply->bytes_after == 0;
    // INCR announces a transfer in pieces, which is not taken; the caller gets false.
    bool text = reply->format == 8 && reply->type != atoms.incr;
    if (whole && text) {
        bytes->assign((const char*)xcb_get_property_value(reply),
                      (size_t)xcb_get_property_value_length(reply));
        *type = reply->type;
    }
    free(reply);
    if (!whole)
        xcb_delete_property(connection, window, atoms.selectionProperty);
    return whole && text;
}

// Tells the requestor that its answer is ready in property, or that it is refused when property is
// XCB_ATOM_NONE. With an empty event mask the event goes to the client that created the window.
void NotifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t* request,
                     xcb_atom_t property)
{
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   (const char*)&notify);
    xcb_flush(connection);
}

void X11Selection::HandleRequest(const xcb_selection_request_event_t* event)
{
    // Clients of before ICCCM name no property: the target is the property then.
    xcb_atom_t property = event->property != XCB_ATOM_NONE ? event->property : event->target;

    SelectionAnswer answer;
    bool answered = false;
    {
        // The answer is copied out under the lock, so a Write or clear during the sending cannot
        // change it.
        std::lock_guard<std::mutex> guard(fLock);
        answered = fOwned && !IsBefore(event->time, fOwnedSince) &&
                   AnswerForTarget(event->target, fDisplay->Atoms(), fHasText, fText, fOwnedSince,
                                   &answer);
    }
    // ChangeProperty counts items, the limit counts bytes: seven atoms are size 7 and 28 bytes.
    uint32 size = answer.format == 32 ? (uint32)answer.longs.size() : (uint32)answer.bytes.size();
    uint32 dataBytes = answer.format == 32 ? size * 4 : size;
    // XCB shuts the connection down on a request longer than the server takes, so a text too large
    // for one is refused.
    if (!answered || dataBytes + kChangePropertyHeaderBytes > fDisplay->MaximumRequestBytes()) {
        NotifyRequestor(fDisplay->Connection(), event, XCB_ATOM_NONE);
        return;
    }
    const void* data =
        answer.format == 32 ? (const void*)answer.longs.data() : (const void*)answer.bytes.data();
    // The property must be written before the notice, since the requestor reads it on hearing of
    // it.
    xcb_change_property(fDisplay->Connection(), XCB_PROP_MODE_REPLACE, event->requestor, property,
                        answer.type, answer.format, size, data);
    NotifyRequestor(fDisplay->Connection(), event, property);
}

void X11Selection::HandleClear(const xcb_selection_clear_event_t* event)
{
    std::lock_guard<std::mutex> guard(fLock);
    // A clear from before we took the selection again is old news.
    if (!fOwned || IsBefore(event->time, fOwnedSince))
        return;
    // Another program owns the selection now, so the next Read asks that program.
    fOwned = false;
    fData.MakeEmpty();
    fHasText = false;
    fText.clear();
    fCount++;
}

void X11Selection::HandleNotify(const xcb_selection_notify_event_t* event)
{
    std::lock_guard<std::mutex> guard(fLock);
    // An answer to an earlier question that timed out must not pass for the one awaited now.
    if (!fAwaiting || event->target != fAwaitedTarget)
        return;
    fArrived = true;
    fArrivedProperty = event->property;
    fAnswered.notify_all();
}

} // namespace BPrivate
