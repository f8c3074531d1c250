// Writes the pictures of both pages of the preferences window, loaded from whatever dock is
// running, for the README: prefs_screenshots DOCK_PNG TABS_PNG. Runs on the offscreen display.
#include <cstdio>
#include <cstdlib>

#include <Application.h>
#include <ListView.h>
#include <TabView.h>
#include <WindowTesting.h>

#include "PWindow.h"

using BPrivate::WindowTesting;

namespace {

// The window with its tab view and list in reach.
class ScreenshotWindow : public PWindow
{
public:
    ScreenshotWindow() : PWindow(BRect(0, 0, 400, 250)) {}

    BTabView* TabView() const { return fTabView; }
    BListView* TabList() const { return fTabList; }
};

BPoint Middle(BRect frame)
{
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: prefs_screenshots DOCK_PNG TABS_PNG\n");
        return 2;
    }
    setenv("BE_DISPLAY", "offscreen", 1);
    new BApplication("application/x-vnd.Vantrel-PreferencesScreenshots");

    ScreenshotWindow* window = new ScreenshotWindow();
    window->Show();
    WindowTesting::WaitForIdle(window);
    if (WindowTesting::WritePNG(window, argv[1]) != B_OK) {
        fprintf(stderr, "prefs_screenshots: cannot write %s\n", argv[1]);
        return 1;
    }

    // The Tabs page as a user would reach it, with the second tab selected.
    window->Lock();
    BPoint tab = Middle(window->TabView()->TabFrame(1));
    window->TabView()->ConvertToParent(&tab);
    window->Unlock();
    WindowTesting::Click(window, tab);
    window->Lock();
    BRect row = window->TabList()->ItemFrame(1);
    BPoint where = Middle(row);
    for (BView* view = window->TabList(); view != NULL; view = view->Parent())
        view->ConvertToParent(&where);
    window->Unlock();
    WindowTesting::Click(window, where);
    WindowTesting::WaitForIdle(window);
    if (WindowTesting::WritePNG(window, argv[2]) != B_OK) {
        fprintf(stderr, "prefs_screenshots: cannot write %s\n", argv[2]);
        return 1;
    }

    window->Lock();
    window->Quit();
    return 0;
}
