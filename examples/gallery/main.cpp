// be-gallery: every control of the kit in one window. Each control message prints a line
// on standard output.
#include <cstdio>
#include <cstring>

#include <Application.h>

#include "GalleryWindow.h"

namespace {

class GalleryApplication : public BApplication
{
public:
    GalleryApplication() : BApplication("application/x-vnd.Be-KitGallery") {}

    virtual void ReadyToRun() { (new GalleryWindow())->Show(); }
};

void PrintUsage(FILE* stream)
{
    fprintf(stream, "usage: be-gallery\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        bool help = argc == 2 && strcmp(argv[1], "--help") == 0;
        PrintUsage(help ? stdout : stderr);
        return help ? 0 : 2;
    }
    GalleryApplication application;
    application.Run();
    return 0;
}
