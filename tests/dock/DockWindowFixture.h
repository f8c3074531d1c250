// The dock's window in the test process, on the offscreen display: requests as the
// application hands them on, the pointer as the display delivers it, and what the window
// shows (its pixels, its frame, what it asked of the desktop).
#ifndef DOCK_WINDOW_FIXTURE_H
#define DOCK_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include <GraphicsDefs.h>

#include <DesktopIntegration.h>
#include <Message.h>
#include <OS.h>

#include "DockLayout.h"
#include "DockProcess.h"
#include "FaultPlan.h"
#include "RequestLog.h"
#include "SettingsStore.h"

class CpuLoadSource;
class DockWindow;

class DockWindowFixture : public testing::Test
{
protected:
    DockWindowFixture();

    void SetUp() override;
    void TearDown() override;

    // The window shown as the dock (or run hidden), from the default settings, with the
    // processors' load from cpuLoad.
    void Open(bool show, CpuLoadSource* cpuLoad = nullptr);

    // A request as the application hands it on: without the window's own specifier. The
    // reply's "error"; the window is idle when it returns.
    int32 Send(BMessage request);

    // The pointer moved to a point of the window (window coordinates; outside its bounds,
    // it has left), and the window idle again.
    void MovePointer(BPoint where);

    rgb_color Pixel(BPoint where);
    BRect Frame();
    BPrivate::DesktopRole AppliedRole();
    // The layout the window shows now.
    DockLayout Layout();

    TemporaryFolder fFolder;
    SettingsStore fStore;
    RequestLog fLog;
    FaultPlan fFaults;
    DockWindow* fWindow;
};

// A colour's channels each within one step of another's: what a blend rounds to.
::testing::AssertionResult NearlyEqual(rgb_color actual, rgb_color expected);

#endif // DOCK_WINDOW_FIXTURE_H
