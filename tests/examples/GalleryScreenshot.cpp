// Writes the README's picture of the kit gallery: gallery_screenshot FILE.png draws the
// gallery's window on the offscreen display with its pop-up menu open down to the submenu.
#include <cstdio>
#include <cstdlib>

#include <Application.h>
#include <InterfaceDefs.h>
#include <MenuPrivate.h>
#include <PopUpMenu.h>
#include <WindowTesting.h>

#include "GalleryWindow.h"

using BPrivate::WindowTesting;

namespace {

// Opens the gallery's menu below its button, and its submenu of edges from the keyboard,
// as a person would: down to "Dock edge", right into it, down to "Bottom".
status_t OpenMenuForScreenshot(GalleryWindow* window)
{
    if (!window->Lock())
        return B_ERROR;
    window->OpenMenu(window->Frame().LeftTop() + window->MenuButtonPoint());
    BWindow* menuWindow = BPrivate::MenuPrivate::WindowOf(window->Menu());
    window->Unlock();
    if (menuWindow == NULL)
        return B_ERROR;
    const char keys[] = {B_DOWN_ARROW, B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW, B_DOWN_ARROW};
    for (char key : keys) {
        const char bytes[] = {key, 0};
        status_t status = WindowTesting::KeyPress(menuWindow, bytes);
        if (status != B_OK)
            return status;
    }
    // The submenu's window draws on its own thread.
    BWindow* submenuWindow = WindowTesting::FindWindow("Dock edge");
    return submenuWindow != NULL ? WindowTesting::WaitForIdle(submenuWindow) : B_ERROR;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: gallery_screenshot FILE.png\n");
        return 2;
    }
    const char* path = argv[1];
    setenv("BE_DISPLAY", "offscreen", 1);
    BApplication application("application/x-vnd.Be-KitGallery");

    GalleryWindow* window = new GalleryWindow(false);
    window->Show();
    status_t status = WindowTesting::WaitForIdle(window);
    if (status == B_OK)
        status = OpenMenuForScreenshot(window);
    if (status == B_OK)
        status = WindowTesting::WriteScreenPNG(path, window->Frame());
    if (window->Lock())
        window->Quit();
    if (status != B_OK) {
        fprintf(stderr, "gallery_screenshot: cannot write %s (error %d)\n", path, int(status));
        return 1;
    }
    return 0;
}
