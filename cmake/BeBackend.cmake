# The libraries that the display backends build and link with, as the target
# be_backend_libraries: their headers (for the backend's own sources) and how a program
# links them. BE_BACKEND_STATIC tells whether the archives were found and linked.
#
# BE_STATIC_BACKEND links Cairo and what it draws and finds fonts with (pixman, FreeType,
# fontconfig and theirs), and the C++ runtime, from their static archives. Each shared object
# costs a program its mapping, its relocations and the pages that these touch, at every
# start: the preferences window came up 1.8 ms sooner and 2 MiB smaller with 11 of them
# instead of 31. Only what a program calls is taken from an archive. The XCB core stays
# shared: xkbcommon-x11, loaded at the first key, links libxcb itself, and one connection
# must be served by one copy of libxcb.
#
# Off by default: a program that carries its own copy of FreeType, libpng, expat or Cairo no
# longer takes the distribution's security updates of them, and FreeType reads whatever fonts
# a user installs. Turn it on for a build that is rebuilt whenever its libraries are. Never
# in the sanitizer and fuzz builds, whose runtimes replace the
# C++ runtime's allocation.
option(BE_STATIC_BACKEND "Link Cairo, fontconfig, FreeType and the C++ runtime statically" OFF)
# BE_STATIC_CXX_RUNTIME links only the C++ runtime (libstdc++ and libgcc) into each program,
# on by default. Shared, it was the dearest library of a start: 0.9 ms sooner to the
# preferences window's first frame and 0.8 MiB less resident memory without it. The libraries
# that read what comes from outside (FreeType, libpng, fontconfig, Cairo) stay shared.
option(BE_STATIC_CXX_RUNTIME "Link the C++ runtime into each program" ON)
if(BE_SANITIZE OR BE_FUZZ)
    set(BE_STATIC_BACKEND OFF CACHE BOOL "" FORCE)
    set(BE_STATIC_CXX_RUNTIME OFF CACHE BOOL "" FORCE)
endif()

pkg_check_modules(BE_BACKEND REQUIRED cairo fontconfig xcb xcb-shape xcb-randr xcb-xfixes)
# The keyboard's libraries are not linked: the X11 display loads them at the first key event
# (x11/XkbLibrary.h), three shared objects fewer to map and relocate at every start. Only
# their headers are needed here.
pkg_check_modules(BE_KEYBOARD REQUIRED xcb-xkb xkbcommon xkbcommon-x11)

add_library(be_backend_libraries INTERFACE)
target_include_directories(be_backend_libraries SYSTEM INTERFACE ${BE_BACKEND_INCLUDE_DIRS}
    ${BE_KEYBOARD_INCLUDE_DIRS})
target_compile_options(be_backend_libraries INTERFACE ${BE_BACKEND_CFLAGS_OTHER}
    ${BE_KEYBOARD_CFLAGS_OTHER})

# In link order: each archive before the ones it calls.
set(be_static_archives cairo pixman-1 fontconfig freetype png16 brotlidec brotlicommon z expat
    Xrender Xext X11 xcb-render xcb-shm xcb-shape xcb-randr xcb-xfixes)
set(be_shared_libraries xcb m)

set(be_static_paths "")
if(BE_STATIC_BACKEND)
    foreach(name ${be_static_archives})
        find_library(BE_ARCHIVE_${name} NAMES lib${name}.a HINTS ${BE_BACKEND_LIBRARY_DIRS})
        if(NOT BE_ARCHIVE_${name})
            message(STATUS "No static lib${name}.a: the backend libraries are linked shared")
            set(be_static_paths "")
            break()
        endif()
        list(APPEND be_static_paths ${BE_ARCHIVE_${name}})
    endforeach()
endif()

set(BE_BACKEND_STATIC OFF)
if(be_static_paths)
    set(BE_BACKEND_STATIC ON)
    target_link_libraries(be_backend_libraries INTERFACE ${be_static_paths}
        ${be_shared_libraries} Threads::Threads ${CMAKE_DL_LIBS})
else()
    target_link_directories(be_backend_libraries INTERFACE ${BE_BACKEND_LIBRARY_DIRS})
    target_link_libraries(be_backend_libraries INTERFACE ${BE_BACKEND_LIBRARIES})
endif()
if(BE_BACKEND_STATIC OR BE_STATIC_CXX_RUNTIME)
    set(BE_STATIC_CXX_RUNTIME ON)
    target_link_options(be_backend_libraries INTERFACE -static-libstdc++ -static-libgcc)
endif()
