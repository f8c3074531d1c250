// be-gallery: every control of the kit in one window. Each control message prints a line
// on standard output. --screenshot PATH draws the window offscreen, writes it as a PNG and
// exits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Application.h>
#include <WindowTesting.h>

#include "GalleryWindow.h"

namespace {

class GalleryApplication : public BApplication
{
public:
    GalleryApplication() : BApplication("application/x-vnd.Be-KitGallery") {}

    virtual void ReadyToRun() { (new GalleryWindow())->Show(); }
};

int WriteScreenshot(const char* path)
{
    GalleryWindow* window = new GalleryWindow(false);
    window->Show();
    status_t status = BPrivate::WindowTesting::WaitForIdle(window);
    if (status == B_OK)
        status = BPrivate::WindowTesting::WritePNG(window, path);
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
