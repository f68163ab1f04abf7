# The Windows build under Wine, beside the Linux build: registered when the native build is
# told where the cross build is (scripts/test does). The Wine prefix is made once, in this
# build tree.
set(QUORVEL_WINDOWS_BUILD "" CACHE PATH
    "The Windows cross build whose quorvel.exe the Wine tests run; empty: no Wine tests")
if(QUORVEL_WINDOWS_BUILD)
    file(GLOB WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
    foreach(script ${WINE_TESTS})
        get_filename_component(name ${script} NAME_WE)
        add_test(NAME windows_${name}
                 COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider ${script}
                         --program $<TARGET_FILE:quorvel>
                         --windows-program ${QUORVEL_WINDOWS_BUILD}/quorvel.exe
                         --wineprefix ${CMAKE_BINARY_DIR}/wineprefix
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(windows_${name} PROPERTIES
                             LABELS windows TIMEOUT 900 RESOURCE_LOCK port7355)
    endforeach()
endif()
