#include "XkbLibrary.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>

namespace BPrivate {

namespace {

// xkbcommon-x11 brings xkbcommon and XCB's XKB extension with it, and shares the libxcb
// that the process has already loaded: one connection is served by one copy of it.
const char kLibraryName[] = "libxkbcommon-x11.so.0";

const XkbLibrary* _Load()
{
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) {
        fprintf(stderr, "%s: keys cannot be read: %s\n", program_invocation_short_name, dlerror());
        return NULL;
    }
    XkbLibrary* library = new XkbLibrary;
    const char* missing = NULL;
#define BE_XKB_LOAD(name)                                                                          \
    library->name = (decltype(library->name))dlsym(handle, #name);                                 \
    if (library->name == NULL && missing == NULL)                                                  \
        missing = #name;
    BE_XKB_FUNCTIONS(BE_XKB_LOAD)
#undef BE_XKB_LOAD
    if (missing != NULL) {
        fprintf(stderr, "%s: keys cannot be read: %s has no %s\n", program_invocation_short_name,
                kLibraryName, missing);
        delete library;
        dlclose(handle);
        return NULL;
    }
    // Kept for the life of the process, as a linked library would be.
    return library;
}

} // namespace

const XkbLibrary* LoadXkbLibrary()
{
    static const XkbLibrary* sLibrary = _Load();
    return sLibrary;
}

} // namespace BPrivate
