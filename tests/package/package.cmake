# The release packages: registered when the native build is told where scripts/package put
# them (scripts/test does). Installing the Debian package needs root, as on CI.
set(QUORVEL_PACKAGES "" CACHE PATH
    "Folder with the release packages the package tests check; empty: no package tests")
if(QUORVEL_PACKAGES)
    add_pytest_files(${CMAKE_CURRENT_LIST_DIR} package package 1200
                     --packages ${QUORVEL_PACKAGES}
                     --wineprefix ${CMAKE_BINARY_DIR}/wineprefix)
    share_wine_prefix(${CMAKE_CURRENT_LIST_DIR} test_windows_installer.py package)
    share_wine_prefix(${CMAKE_CURRENT_LIST_DIR} test_windows_zip.py package)
endif()
