# End-to-end tests: the real program in a private X server, driven by real input events,
# with pytest from Debian's python3 (the one its python3-pytest package serves). One CTest
# test per file, so a slow or failing file shows by name.
set(E2E_PYTHON /usr/bin/python3)
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
foreach(script ${E2E_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME e2e_${name}
             COMMAND ${E2E_PYTHON} -m pytest -q -p no:cacheprovider ${script}
                     --program $<TARGET_FILE:quorvel>
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 900 RESOURCE_LOCK port7355)
endforeach()
