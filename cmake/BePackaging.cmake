# `make package`: a Debian package of what cmake/BeInstall.cmake installs, under /usr. Its
# dependencies on shared libraries are what dpkg-shlibdeps finds the programs linked to;
# the fonts the kit draws with are a dependency of their own, which no library shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Vantrel developers <vantrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dock of tabs for the X desktop, with its preferences window")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A bar of tabs at an edge of the desktop (vantrel-dock), the window that configures it "
    "(vantrel-preferences), and the scripting client that talks to both (bescript).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The keyboard's libraries are loaded when first needed, so no program shows them either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libxkbcommon-x11-0, libxkbcommon0, libxcb-xkb1")
# Linked from its archive, fontconfig still reads the system's configuration, which its
# shared library's package would otherwise have brought.
if(BE_BACKEND_STATIC)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fontconfig-config")
endif()
# A character Liberation lacks (arrows, check marks, symbols) is drawn from another installed
# font; DejaVu covers most of them. Scripts Liberation has nothing of (Chinese, Japanese,
# Korean) want a font of their own, which the desktop usually brings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-cjk")
# The autostart entry is configuration: a person who edits it (to start the dock at another
# edge, or not at all) keeps the change through upgrades.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/data/debian/conffiles)
include(CPack)
