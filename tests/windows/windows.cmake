# The Windows build under Wine, beside the Linux build: registered when the native build is
# told where the cross build is (scripts/test does). The Wine prefix is made once, in this
# build tree.
set(QUORVEL_WINDOWS_BUILD "" CACHE PATH
    "The Windows cross build whose quorvel.exe the Wine tests run; empty: no Wine tests")
if(QUORVEL_WINDOWS_BUILD)
    add_pytest_files(${CMAKE_CURRENT_LIST_DIR} windows windows 900
                     --program $<TARGET_FILE:quorvel>
                     --windows-program ${QUORVEL_WINDOWS_BUILD}/quorvel.exe
                     --wineprefix ${CMAKE_BINARY_DIR}/wineprefix)
    share_wine_prefix(${CMAKE_CURRENT_LIST_DIR} test_wine_*.py windows)
endif()
