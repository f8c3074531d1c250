// A program that carries resources (fixture.rdef) and reports what it finds in itself:
// one line per resource, then its icon as the display would get it.
#include <Application.h>
#include <Resources.h>

#include <cstdio>

#include <ApplicationIcon.h>

int main()
{
    BResources* resources = BApplication::AppResources();
    printf("status %d count %d\n", static_cast<int>(resources->InitCheck()),
           static_cast<int>(resources->CountResources()));
    type_code type;
    int32 id;
    const char* name;
    size_t size;
    for (int32 i = 0; resources->GetResourceInfo(i, &type, &id, &name, &size); i++)
        printf("resource %08x %d \"%s\" %zu\n", type, static_cast<int>(id), name, size);

    std::vector<uint32> pixels;
    int32 iconSize = 0;
    status_t status = BPrivate::GetApplicationIcon(&pixels, &iconSize);
    printf("icon %d %d", static_cast<int>(status), static_cast<int>(iconSize));
    if (status == B_OK)
        printf(" %08x %08x %08x %08x", pixels[0], pixels[1], pixels[31], pixels[1023]);
    printf("\n");
    return 0;
}
