// Writes the pictures of both pages of the preferences window, loaded from whatever dock is
// running, for the README: prefs_screenshots DOCK_PNG TABS_PNG [SCROLLED_PNG]. The third, the
// Tabs page scrolled to its last row, wants a dock with more tabs than the list shows. Runs on
// the offscreen display.
#include <cstdio>
#include <cstdlib>

#include <Application.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <TabView.h>
#include <WindowTesting.h>

#include "PWindow.h"

using BPrivate::WindowTesting;

namespace {

BPoint Middle(BRect frame)
{
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: prefs_screenshots DOCK_PNG TABS_PNG [SCROLLED_PNG]\n");
        return 2;
    }
    setenv("BE_DISPLAY", "offscreen", 1);
    new BApplication("application/x-vnd.Vantrel-PreferencesScreenshots");

    PWindow* window = new PWindow(BRect(0, 0, 400, 250));
    // The views by the names the window gives them.
    BTabView* tabView = dynamic_cast<BTabView*>(window->FindView("background tabview"));
    BListView* tabList = dynamic_cast<BListView*>(window->FindView("listview"));
    if (tabView == NULL || tabList == NULL) {
        fprintf(stderr, "prefs_screenshots: the window has no tab view or no tab list\n");
        return 1;
    }
    window->Show();
    WindowTesting::WaitForIdle(window);
    if (WindowTesting::WritePNG(window, argv[1]) != B_OK) {
        fprintf(stderr, "prefs_screenshots: cannot write %s\n", argv[1]);
        return 1;
    }

    // The Tabs page as a user would reach it, with the second tab selected.
    window->Lock();
    BPoint tab = Middle(tabView->TabFrame(1));
    tabView->ConvertToParent(&tab);
    window->Unlock();
    WindowTesting::Click(window, tab);
    window->Lock();
    BRect row = tabList->ItemFrame(1);
    BPoint where = Middle(row);
    for (BView* view = tabList; view != NULL; view = view->Parent())
        view->ConvertToParent(&where);
    window->Unlock();
    WindowTesting::Click(window, where);
    WindowTesting::WaitForIdle(window);
    if (WindowTesting::WritePNG(window, argv[2]) != B_OK) {
        fprintf(stderr, "prefs_screenshots: cannot write %s\n", argv[2]);
        return 1;
    }

    // The list scrolled to its end as the keyboard takes it there: End selects the last row.
    if (argc == 4) {
        const char end[] = {B_END, 0};
        WindowTesting::KeyPress(window, end);
        WindowTesting::WaitForIdle(window);
        if (WindowTesting::WritePNG(window, argv[3]) != B_OK) {
            fprintf(stderr, "prefs_screenshots: cannot write %s\n", argv[3]);
            return 1;
        }
    }

    window->Lock();
    window->Quit();
    return 0;
}
