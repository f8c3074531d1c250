// The only code that talks to the dock: every request is sent synchronously to the dock's
// window, through a messenger made for that request alone, and judged by the reply's "error".
#include "PWindow.h"

#include <cstdio>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>

#include "DockProtocol.h"

bool PWindow::_SendToDock(BMessage* request, BMessage* reply)
{
    request->AddSpecifier(kWindowProperty, kDock);

    if (!fDockWaits.MaySend()) {
        // Given up on for this occasion: it fails as a request that was never answered.
        reply->MakeEmpty();
        reply->what = B_NO_REPLY;
        return false;
    }

    bigtime_t wait = fDockWaits.NextWait();
    bigtime_t start = system_time();
    // A new messenger each time, so that a dock restarted since the last request is found.
    BMessenger dock(kDockSignature, -1, NULL);
    status_t status = dock.SendMessage(request, reply, wait, wait);
    fDockWaits.Count(system_time() - start, status);

    // A send that failed or timed out, and a reply without a code, count as failures.
    int32 error = B_ERROR;
    if (status != B_OK || reply->FindInt32(kError, &error) != B_OK)
        return false;
    return error == B_OK;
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
