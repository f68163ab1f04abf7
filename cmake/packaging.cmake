# The release packages, made with CPack (scripts/package): from the Windows build a zip of
# quorvel.exe and its data/ folder; from the Linux build a Debian package with the program,
# its data, a desktop entry and the launcher `quorvel`, which starts it from its data folder.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D chess on a torus")
set(QUORVEL_PACKAGE_CONTACT "Quorvel developers <quorvel@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT ${QUORVEL_PACKAGE_CONTACT})
set(CPACK_STRIP_FILES ON)

if(WIN32)
    install(TARGETS quorvel RUNTIME DESTINATION .)
    # No music component in this build, so no music.
    install(DIRECTORY ${QUORVEL_DATA_DIR}/ DESTINATION data
            PATTERN .stamp EXCLUDE PATTERN audio EXCLUDE)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME quorvel-${PROJECT_VERSION}-windows-x64)
else()
    install(TARGETS quorvel RUNTIME DESTINATION lib/quorvel)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/quorvel/data
            PATTERN .stamp EXCLUDE)
    install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/linux/quorvel.sh DESTINATION bin RENAME quorvel)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/quorvel.desktop DESTINATION share/applications)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The summary above is the first line; this is the rest.
    string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Chess on the surface of a ring of 16 by 8 squares that wrap around both ways,\n"
        "drawn in OpenGL: against the computer, two players at one machine, the computer\n"
        "against itself, or two machines over the network.")
endif()

include(CPack)
