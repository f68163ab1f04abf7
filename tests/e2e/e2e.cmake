# End-to-end tests: the real program under the X server the test command provides (Xvfb).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.py)
foreach(script ${E2E_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME e2e_${name}
             COMMAND ${Python3_EXECUTABLE} ${script} $<TARGET_FILE:quorvel>
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK port7355)
endforeach()
