# The search's abandoned-search tests once more under valgrind: nodes still waiting, inner
# nodes still waiting for children and finished ones must all be released, with no invalid
# access on the way. The sanitizer build has its own checks and cannot run under valgrind.
find_program(VALGRIND_PROGRAM valgrind)
if(VALGRIND_PROGRAM AND TARGET ai_kicontroller_test AND NOT QUORVEL_SANITIZE)
    add_test(NAME ai_search_valgrind
        COMMAND ${VALGRIND_PROGRAM} --error-exitcode=1 --leak-check=full
                --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
                $<TARGET_FILE:ai_kicontroller_test>
                --gtest_filter=AbandonedSearch.*:KiSearch.RootWithoutAMoveNeverFinishes:KiSearch.CutOffsKillWaitingChildrenAndTheCountsAgree
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(ai_search_valgrind PROPERTIES LABELS "valgrind" TIMEOUT 300)
endif()
