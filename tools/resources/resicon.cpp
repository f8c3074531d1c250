// resicon EXECUTABLE SIZE OUTPUT.png: writes the icon that an executable carries in its
// resources (32: the large icon, 16: the mini icon) as a PNG, as the desktop's icon theme
// wants it. The build runs it for the programs it installs.
#include <Resources.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ApplicationIcon.h>
#include <PngFile.h>

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("usage: resicon EXECUTABLE SIZE OUTPUT.png\n"
               "Writes the executable's icon of that size (32 or 16) as a PNG.\n");
        return 0;
    }
    if (argc != 4) {
        fprintf(stderr, "usage: resicon EXECUTABLE SIZE OUTPUT.png\n");
        return 2;
    }
    const char* executable = argv[1];
    char* end = NULL;
    long size = strtol(argv[2], &end, 10);
    if (*end != '\0' || (size != 32 && size != 16)) {
        fprintf(stderr, "resicon: the size is 32 or 16, not %s\n", argv[2]);
        return 2;
    }

    BResources resources;
    if (resources.SetTo(executable) != B_OK) {
        fprintf(stderr, "resicon: %s: cannot read its resources\n", executable);
        return 1;
    }
    std::vector<uint32> pixels;
    status_t status = BPrivate::GetIcon(&resources, static_cast<int32>(size), &pixels);
    if (status != B_OK) {
        fprintf(stderr, "resicon: %s: %s\n", executable,
                status == B_ENTRY_NOT_FOUND ? "has no icon of that size" : "its icon is damaged");
        return 1;
    }
    // Written aside and renamed, so that a failed run never leaves half a picture behind.
    std::string temporary = std::string(argv[3]) + ".tmp";
    if (BPrivate::WritePNG(temporary.c_str(), pixels.data(), size, size) != B_OK ||
        rename(temporary.c_str(), argv[3]) != 0) {
        remove(temporary.c_str());
        fprintf(stderr, "resicon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
