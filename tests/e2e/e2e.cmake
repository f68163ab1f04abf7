# End-to-end tests: the real program in a private X server, driven by real input events.
# One CTest test per file, so a slow or failing file shows by name.
add_pytest_files(${CMAKE_CURRENT_LIST_DIR} e2e e2e 900 --program $<TARGET_FILE:quorvel>)
