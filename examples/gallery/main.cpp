// be-gallery: every control of the kit in one window. Each control message prints a line
// on standard output. --screenshot PATH draws the window offscreen with its pop-up menu open,
// writes it as a PNG and exits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <InterfaceDefs.h>
#include <MenuPrivate.h>
#include <PopUpMenu.h>
#include <WindowTesting.h>

#include "GalleryWindow.h"

namespace {

class GalleryApplication : public BApplication
{
public:
    GalleryApplication() : BApplication("application/x-vnd.Be-KitGallery") {}

    virtual void ReadyToRun() { (new GalleryWindow())->Show(); }
};

// Opens the gallery's menu below its button, and its submenu of edges from the keyboard,
// as a person would: down to "Dock edge", right into it, down to "Bottom".
status_t OpenMenuForScreenshot(GalleryWindow* window)
{
    using BPrivate::WindowTesting;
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

int WriteScreenshot(const char* path)
{
    GalleryWindow* window = new GalleryWindow(false);
    window->Show();
    status_t status = BPrivate::WindowTesting::WaitForIdle(window);
    if (status == B_OK)
        status = OpenMenuForScreenshot(window);
    if (status == B_OK)
        status = BPrivate::WindowTesting::WriteScreenPNG(path, window->Frame());
    if (window->Lock())
        window->Quit();
    if (status != B_OK) {
        fprintf(stderr, "be-gallery: cannot write %s (error %d)\n", path, int(status));
        return 1;
    }
    return 0;
}

void PrintUsage(FILE* stream)
{
    fprintf(stream, "usage: be-gallery [--screenshot FILE.png]\n");
}

} // namespace

int main(int argc, char** argv)
{
    const char* screenshot = NULL;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (strcmp(argv[i], "--help") == 0) {
            PrintUsage(stdout);
            return 0;
        } else {
            PrintUsage(stderr);
            return 2;
        }
    }
    if (screenshot != NULL)
        setenv("BE_DISPLAY", "offscreen", 1);

    GalleryApplication application;
    if (screenshot != NULL)
        return WriteScreenshot(screenshot);
    application.Run();
    return 0;
}
