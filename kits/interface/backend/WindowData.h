// A window's private state: its picture, the invalid area, its native window and what
// the testing interface waits on.
#ifndef _BE_WINDOW_DATA_H
#define _BE_WINDOW_DATA_H

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <DesktopIntegration.h>
#include <Rect.h>

#include "Painter.h"

class BHandler;
class BMessage;
class BWindow;

namespace BPrivate {

class NativeWindow;

// Posted to a window to wake its loop: after an Invalidate() from another thread, or by a
// test that waits for the window to be idle ("be:idle" int64, the waiter's ticket).
enum
{
    kMsgWindowWake = '_WWK',
    // Asks a window to Activate() itself: a modal window whose blocked windows were clicked.
    kMsgActivateWindow = '_WAC'
};

struct Shortcut
{
    uint32 key;
    uint32 modifiers;
    BMessage* message;
    BHandler* target; // NULL: the focus view
    bool toApplication;
};

// Idle waiting: a waiter posts kMsgWindowWake with a ticket; the drain that follows the
// dispatch of that message publishes it. Shared with the waiters, who may outlive the window
// (an alert that a click closes).
struct IdleState
{
    std::mutex lock;
    std::condition_variable condition;
    int64 nextTicket = 1;
    int64 dispatchedTicket = 0;
    int64 idleTicket = 0;
    bool gone = false;
};

struct WindowData
{
    Canvas canvas;
    Painter* painter = NULL;
    BView* painterView = NULL;
    bool inDrawCycle = false;
    BRect updateArea;
    BRect invalid;
    // In the canvas but not on screen: drawn outside the draw cycle, or lost by the server.
    BRect unpresented;
    int32 updatesDisabled = 0;

    NativeWindow* native = NULL;
    BWindow* modalParent = NULL;
    DesktopRole desktopRole;

    BPoint mouseWhere;
    uint32 mouseButtons = 0;
    float minWidth = 0;
    float maxWidth = 32768;
    float minHeight = 0;
    float maxHeight = 32768;
    bigtime_t pulseRate = 500000;
    std::vector<Shortcut> shortcuts;

    std::atomic<bool> wakePending{false};
    std::atomic<int32> showLevel{1};
    std::atomic<bool> quitting{false};
    // Whether the thread was started, for threads other than the window's.
    std::atomic<bool> running{false};

    std::shared_ptr<IdleState> idle = std::make_shared<IdleState>();
};

} // namespace BPrivate

#endif // _BE_WINDOW_DATA_H
