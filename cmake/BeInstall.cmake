# What `make install` (cmake --install) and `make package` put on a system: the programs a
# person runs, their desktop entries and icons, their manual pages, and the entry that
# starts the dock with the desktop session.
#
#   bin/            vantrel-preferences, vantrel-dock, bescript, listres
#   share/applications/        vantrel-preferences.desktop, vantrel-dock.desktop
#   share/icons/hicolor/16x16/apps/, 32x32/apps/    each program's icon from its resources
#   share/man/man1/            a page for each program
#   etc/xdg/autostart/         vantrel-dock.desktop (/etc/xdg/autostart for the prefix /usr)
#
# The desktop entries name the programs by their installed path, so they are written at
# install time, when the prefix (which `cmake --install --prefix` may change) is known.
include(GNUInstallDirs)

set(BE_INSTALLED_PROGRAMS vantrel-preferences vantrel-dock bescript listres)
set(BE_PROGRAMS_WITH_ICONS vantrel-preferences vantrel-dock)

install(TARGETS ${BE_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(program ${BE_INSTALLED_PROGRAMS})
    install(FILES ${CMAKE_SOURCE_DIR}/data/man/${program}.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The icons: resicon (tools/resources) reads them from the built programs' resources.
set(icon_files)
foreach(program ${BE_PROGRAMS_WITH_ICONS})
    foreach(size 16 32)
        set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${program}.png)
        add_custom_command(OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
            COMMAND resicon $<TARGET_FILE:${program}> ${size} ${icon}
            DEPENDS resicon ${program}
            COMMENT "Writing the ${size} px icon of ${program}"
            VERBATIM)
        list(APPEND icon_files ${icon})
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endforeach()
add_custom_target(program_icons ALL DEPENDS ${icon_files})

install(CODE "
    set(be_bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(be_datadir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    # GNUInstallDirs' rule: the prefix /usr keeps its configuration in /etc.
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(be_autostart /etc/xdg/autostart)
    else()
        set(be_autostart \"\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart\")
    endif()
    # A folder of this install's own: two installs at once (a test of the package beside
    # one of the installation) write entries for different prefixes.
    string(RANDOM LENGTH 12 be_unique)
    set(be_entries \"${CMAKE_BINARY_DIR}/desktop-entries-\${be_unique}\")
    foreach(program vantrel-preferences vantrel-dock)
        file(READ \"${CMAKE_SOURCE_DIR}/data/desktop/\${program}.desktop.in\" text)
        string(REPLACE \"@BINDIR@\" \"\${be_bindir}\" text \"\${text}\")
        file(WRITE \"\${be_entries}/\${program}.desktop\" \"\${text}\")
        file(INSTALL DESTINATION \"\${be_datadir}/applications\" TYPE FILE
            FILES \"\${be_entries}/\${program}.desktop\")
    endforeach()
    file(INSTALL DESTINATION \"\${be_autostart}\" TYPE FILE
        FILES \"\${be_entries}/vantrel-dock.desktop\")
    file(REMOVE_RECURSE \"\${be_entries}\")
")
