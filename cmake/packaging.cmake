# What the release packages hold (scripts/package).
# From the Windows build, with CPack: a zip and an installer of quorvel.exe, its data/ folder,
# README.txt, LICENSE.txt and the third-party notices in licenses/.
# From the Linux build, the install step that debian/rules runs, laid out as Debian's policy
# asks of games: the launcher /usr/games/quorvel, which starts the program (kept out of the
# PATH in /usr/lib/games/quorvel) from its data folder /usr/share/games/quorvel; the menu
# entry, the icons, the software centres' metadata and the manual page. debian/ adds the
# copyright file and the changelog and splits it into the packages.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D chess on a torus")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <developers@quorvel.org>")
# Directories the install step makes get these modes whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QUORVEL_APP_ID org.quorvel.quorvel)
set(QUORVEL_HOMEPAGE "https://quorvel.org/")
set(PACKAGING_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(PACKAGING_BINARY ${CMAKE_BINARY_DIR}/packaging)

if(WIN32)
    install(TARGETS quorvel RUNTIME DESTINATION .)
    # No music component in this build, so no music.
    install(DIRECTORY ${QUORVEL_DATA_DIR}/ DESTINATION data
            PATTERN .stamp EXCLUDE PATTERN audio EXCLUDE)
    # Text files with Windows line ends, which every Windows editor shows as lines.
    function(windows_text source target)
        file(READ ${source} text)
        string(REPLACE "\r\n" "\n" text "${text}")
        string(REPLACE "\n" "\r\n" text "${text}")
        file(WRITE ${target} "${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    endfunction()
    configure_file(${PACKAGING_SOURCE}/windows/README.txt.in ${PACKAGING_BINARY}/README.txt
                   @ONLY NEWLINE_STYLE CRLF)
    windows_text(${CMAKE_SOURCE_DIR}/LICENSE ${PACKAGING_BINARY}/LICENSE.txt)
    install(FILES ${PACKAGING_BINARY}/README.txt ${PACKAGING_BINARY}/LICENSE.txt DESTINATION .)
    foreach(notice DejaVu-fonts freeglut mingw-w64-runtime)
        windows_text(${PACKAGING_SOURCE}/notices/${notice}.txt
                     ${PACKAGING_BINARY}/licenses/${notice}.txt)
        install(FILES ${PACKAGING_BINARY}/licenses/${notice}.txt DESTINATION licenses)
    endforeach()

    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_FILE_NAME quorvel-${PROJECT_VERSION}-windows-x64)
    # The installer's own name ends in -setup (see windows/cpack-options.cmake).
    configure_file(${PACKAGING_SOURCE}/windows/cpack-options.cmake.in
                   ${PACKAGING_BINARY}/cpack-options.cmake @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${PACKAGING_BINARY}/cpack-options.cmake)

    # The same commit gives the same zip and installer, byte for byte, wherever, whenever
    # and by whom they are made. quorvel.exe carries no link time (cmake/windows.cmake) and
    # goes in as linked, not stripped again. The zip's entries carry the date of the release,
    # SOURCE_DATE_EPOCH as the builder sets it, else the date of its entry in
    # debian/changelog, which the Debian packages' files carry too; the installer stores no
    # dates at all. Both name their files in sorted order, not in the order a file system
    # lists them (windows/cpack-files.cmake).
    set(CPACK_STRIP_FILES OFF)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(QUORVEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
    else()
        execute_process(
            COMMAND dpkg-parsechangelog -l ${CMAKE_SOURCE_DIR}/debian/changelog -S Timestamp
            OUTPUT_VARIABLE QUORVEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_SOURCE_DIR}/debian/changelog)
    set(CPACK_QUORVEL_SOURCE_DATE_EPOCH ${QUORVEL_SOURCE_DATE_EPOCH})
    set(CPACK_PRE_BUILD_SCRIPTS ${PACKAGING_SOURCE}/windows/cpack-files.cmake)
    set(CPACK_POST_BUILD_SCRIPTS ${PACKAGING_SOURCE}/windows/cpack-files.cmake)

    # The installer: a 64-bit one (Debian's nsis has the stubs), so that it runs where
    # only 64-bit programs run and installs into the 64-bit Program Files. Its script is our
    # own (windows/NSIS.template.in, found by CPack on the module path), which says what its
    # pages show; the values below fill it in.
    list(APPEND CMAKE_MODULE_PATH ${PACKAGING_SOURCE}/windows)
    set(CPACK_NSIS_EXECUTABLE ${PACKAGING_SOURCE}/windows/makensis-amd64)
    set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
    set(CPACK_NSIS_PACKAGE_NAME "Quorvel")
    set(CPACK_NSIS_DISPLAY_NAME "Quorvel")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quorvel")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Quorvel")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_MUI_ICON ${QUORVEL_ICON_DIR}/quorvel.ico)
    set(CPACK_NSIS_MUI_UNIICON ${QUORVEL_ICON_DIR}/quorvel.ico)
    # Its pages show the game's own pictures, rendered with the icon.
    set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${QUORVEL_ICON_DIR}/installer-welcome.bmp)
    set(CPACK_NSIS_MUI_HEADERIMAGE ${QUORVEL_ICON_DIR}/installer-header.bmp)
    set(CPACK_NSIS_CONTACT ${CPACK_PACKAGE_CONTACT})
    set(CPACK_RESOURCE_FILE_LICENSE ${PACKAGING_BINARY}/LICENSE.txt)
    # The game's home page, in Windows' list of installed programs.
    set(CPACK_NSIS_URL_INFO_ABOUT ${QUORVEL_HOMEPAGE})
    set(CPACK_NSIS_HELP_LINK ${QUORVEL_HOMEPAGE})
else()
    install(TARGETS quorvel RUNTIME DESTINATION lib/games/quorvel)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/games/quorvel/data
            PATTERN .stamp EXCLUDE)
    install(PROGRAMS ${PACKAGING_SOURCE}/linux/quorvel.sh DESTINATION games RENAME quorvel)
    install(FILES ${PACKAGING_SOURCE}/linux/${QUORVEL_APP_ID}.desktop
            DESTINATION share/applications)
    install(FILES ${PACKAGING_SOURCE}/linux/${QUORVEL_APP_ID}.metainfo.xml
            DESTINATION share/metainfo)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${CMAKE_BINARY_DIR}/icons/quorvel-${size}.png
                DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quorvel.png)
    endforeach()
    install(FILES ${CMAKE_BINARY_DIR}/icons/quorvel.svg
            DESTINATION share/icons/hicolor/scalable/apps)

    # The manual page goes in gzipped at the highest level and without the time stamp, so
    # that the same sources give the same package.
    set(manual ${PACKAGING_BINARY}/quorvel.6.gz)
    add_custom_command(
        OUTPUT ${manual}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_BINARY}
        COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/docs/quorvel.6 ${manual}
        DEPENDS ${CMAKE_SOURCE_DIR}/docs/quorvel.6
        VERBATIM)
    add_custom_target(package_docs ALL DEPENDS ${manual})
    install(FILES ${manual} DESTINATION share/man/man6)
    # No CPack here: debian/ makes the Debian packages.
    return()
endif()

include(CPack)
