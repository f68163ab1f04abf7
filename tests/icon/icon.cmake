# The application icon tool: registered with the native build, whose build directory holds
# the data it reads and the icons it rendered.
add_test(NAME icon_test_icon
         COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider
                 ${CMAKE_CURRENT_LIST_DIR}/test_icon.py --icon-tool $<TARGET_FILE:icon>
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(icon_test_icon PROPERTIES LABELS icon TIMEOUT 300)
