# The release packages: registered when the native build is told where scripts/package put
# them (scripts/test does). Installing the Debian package needs root, as on CI.
set(QUORVEL_PACKAGES "" CACHE PATH
    "Folder with the release packages the package tests check; empty: no package tests")
if(QUORVEL_PACKAGES)
    file(GLOB PACKAGE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
    foreach(script ${PACKAGE_TESTS})
        get_filename_component(name ${script} NAME_WE)
        add_test(NAME package_${name}
                 COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider ${script}
                         --packages ${QUORVEL_PACKAGES}
                         --wineprefix ${CMAKE_BINARY_DIR}/wineprefix
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(package_${name} PROPERTIES
                             LABELS package TIMEOUT 600 RESOURCE_LOCK port7355)
    endforeach()
endif()
