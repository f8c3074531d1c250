// The only code that talks to the dock: every request is sent synchronously to the dock's
// window, through a messenger made for that request alone, and judged by the reply's "error".
#include "PWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>

#include "DockProtocol.h"

bool PWindow::_SendToDock(BMessage* request, BMessage* reply)
{
    request->AddSpecifier(kWindowProperty, kDock);

    if (!fDockWaits.MaySend() || !_DockAnswers()) {
        // Given up on for this occasion, or the dock is silent: it fails as a request that was
        // never answered.
        reply->MakeEmpty();
        reply->what = B_NO_REPLY;
        _NoteUnconfirmedWrite(*request, B_TIMED_OUT);
        return false;
    }

    status_t status = _Exchange(request, reply);
    _NoteUnconfirmedWrite(*request, status);

    // A send that failed or timed out, and a reply without a code, count as failures.
    int32 error = B_ERROR;
    if (status != B_OK || reply->FindInt32(kError, &error) != B_OK)
        return false;
    return error == B_OK;
}

status_t PWindow::_Exchange(BMessage* request, BMessage* reply, bigtime_t longestWait)
{
    bigtime_t wait = std::min(fDockWaits.NextWait(), longestWait);
    bigtime_t start = system_time();
    // A new messenger each time, so that a dock restarted since the last request is found.
    BMessenger dock(kDockSignature, -1, NULL);
    status_t status = dock.SendMessage(request, reply, wait, wait);
    fDockWaits.Count(system_time() - start, status);
    return status;
}

bool PWindow::_DockAnswers(bigtime_t longestWait)
{
    if (!fDockWaits.DockSilent())
        return true;
    if (!fDockWaits.ProbeDue(system_time()))
        return false;
    // A read that changes nothing: whatever the dock answers, it reads its requests again.
    BMessage probe(B_GET_PROPERTY);
    probe.AddSpecifier(kAutoHide);
    probe.AddSpecifier(kWindowProperty, kDock);
    BMessage reply;
    return _Exchange(&probe, &reply, longestWait) == B_OK;
}

namespace {

// The read of what a write changes, and a key naming it: the write's specifiers but the dock
// window's, which is the last. False for a message that holds no such specifiers.
bool ReadOfWrite(const BMessage& write, BMessage* read, std::string* key)
{
    type_code type;
    int32 count = 0;
    if (write.GetInfo("specifiers", &type, &count) != B_OK || count < 2)
        return false;
    *read = BMessage(B_GET_PROPERTY);
    key->clear();
    for (int32 index = 0; index < count - 1; index++) {
        BMessage specifier;
        const char* property = NULL;
        if (write.FindMessage("specifiers", index, &specifier) != B_OK ||
            specifier.FindString("property", &property) != B_OK)
            return false;
        int32 tab = -1;
        *key += property;
        if (specifier.FindInt32("index", &tab) == B_OK)
            *key += "[" + std::to_string(tab) + "]";
        *key += " ";
        read->AddSpecifier(&specifier);
    }
    return true;
}

} // namespace

void PWindow::_NoteUnconfirmedWrite(const BMessage& request, status_t status)
{
    // A write that got no answer may still reach the dock, or never: nobody knows what the
    // dock holds. Any answer to a later write of the same property settles it.
    if (request.what != B_SET_PROPERTY || (status != B_TIMED_OUT && status != B_OK))
        return;
    BMessage read;
    std::string key;
    if (!ReadOfWrite(request, &read, &key))
        return;
    if (status == B_TIMED_OUT)
        fUnconfirmedWrites[key] = read;
    else
        fUnconfirmedWrites.erase(key);
}

void PWindow::_CatchUpWithDock()
{
    if (fDockWaits.Quitting()) {
        fDockWaits.RemindWhile(false, BMessenger(this));
        return;
    }
    // A silent dock is probed here too, when a probe is due, so that the window finds a dock
    // that woke without a click; nothing else is sent to it while it stays silent.
    if (fDockWaits.DockSilent() && fDockWaits.MaySend())
        _DockAnswers(kRemindedProbeWait);
    if (!fDockWaits.DockSilent())
        _RereadUnconfirmedWrites();
    fDockWaits.RemindWhile(fDockWaits.DockSilent() || !fUnconfirmedWrites.empty(),
                           BMessenger(this));
}

void PWindow::_RereadUnconfirmedWrites()
{
    if (fUnconfirmedWrites.empty())
        return;
    std::map<std::string, BMessage> unconfirmed = std::move(fUnconfirmedWrites);
    fUnconfirmedWrites.clear();
    for (auto& [key, read] : unconfirmed) {
        // What the occasion can no longer ask, and what the dock did not answer, is asked
        // again after the dock's next answer. Nothing is printed: the write's failure was.
        if (!fDockWaits.MaySend() || fDockWaits.DockSilent()) {
            fUnconfirmedWrites.emplace(key, read);
            continue;
        }
        BMessage request(read);
        request.AddSpecifier(kWindowProperty, kDock);
        BMessage reply;
        if (_Exchange(&request, &reply) == B_OK)
            _ApplyReread(read, reply);
        else
            fUnconfirmedWrites.emplace(key, read);
    }
}

bool PWindow::Put(BMessage* message)
{
    if (message == NULL)
        return false;

    BMessage reply;
    if (_SendToDock(message, &reply))
        return true;

    fputs("error putting settings\n", stdout);
    reply.PrintToStream();
    // Whoever reads the output through a pipe or a file sees each failure when it happens.
    fflush(stdout);
    return false;
}

bool PWindow::Fetch(const char* section, const char* property, int32 index)
{
    if (section == NULL || property == NULL)
        return false;

    BMessage request(section == kTabs && property == kCountTabs ? B_COUNT_PROPERTIES
                                                                : B_GET_PROPERTY);
    if (section == kTabs) {
        if (index >= 0)
            request.AddSpecifier(kTab, index);
        else if (property == kCountTabs)
            request.AddSpecifier(kTabsCollection);
    } else if (section == kDock) {
        request.AddSpecifier(property);
    }

    BMessage reply;
    if (!_SendToDock(&request, &reply)) {
        printf("error retrieving %s settings\n", property);
        reply.PrintToStream();
        fflush(stdout);
        return false;
    }

    Apply(section, property, reply, index);
    return true;
}

bool PWindow::_FetchTabProperty(const char* property, int32 index, BMessage* reply)
{
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier(property);
    request.AddSpecifier(kTab, index);
    return _SendToDock(&request, reply);
}

BString PWindow::TabFetchName(int32 index)
{
    BMessage reply;
    if (!_FetchTabProperty(kName, index, &reply))
        return BString(kNameFetchFailure);

    // A successful reply without a name names the tab with the empty text.
    const char* name = NULL;
    if (reply.FindString(kResponse, &name) != B_OK || name == NULL)
        return BString();
    return BString(name);
}

bool PWindow::TabFetchAutoHide(int32 index)
{
    BMessage reply;
    bool value = false;
    if (!_FetchTabProperty(kAutoHide, index, &reply) || reply.FindBool(kResponse, &value) != B_OK)
        return false;
    return value;
}

rgb_color PWindow::TabFetchColor(int32 index)
{
    // Opaque black stands in for a colour the dock did not give.
    rgb_color color = {0, 0, 0, 255};
    BMessage reply;
    if (_FetchTabProperty(kFrameColor, index, &reply))
        FindColor(reply, kResponse, &color);
    return color;
}

bool PWindow::TabFetchCpuBars(int32 index)
{
    BMessage reply;
    bool value = false;
    if (!_FetchTabProperty(kDrawCpuUsageBars, index, &reply) ||
        reply.FindBool(kResponse, &value) != B_OK)
        return false;
    return value;
}

bool PWindow::TabFetchAlphaHandles(int32 index)
{
    BMessage reply;
    bool value = false;
    if (!_FetchTabProperty(kDoAlphaBlendedActiveHandles, index, &reply) ||
        reply.FindBool(kResponse, &value) != B_OK)
        return false;

    // The one trace line of the program, kept for whoever watches the handles' setting.
    printf("%d\n", value ? 1 : 0);
    fflush(stdout);
    return value;
}
