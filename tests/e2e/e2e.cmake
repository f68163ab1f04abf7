# End-to-end tests: the real program in a private X server, driven by real input events.
# One CTest test per file, so a slow or failing file shows by name; the files of long waits
# (lines cut for seconds to minutes) in shards that wait at the same time.
set(SHARDS_test_network_faults 3)
set(SHARDS_test_network_outages 5)

# What the clock tests preload into the game to set its time of day while it runs.
add_library(wallclock_shift MODULE ${CMAKE_CURRENT_LIST_DIR}/wallclock_shift.c)
target_link_libraries(wallclock_shift PRIVATE ${CMAKE_DL_LIBS})

add_pytest_files(${CMAKE_CURRENT_LIST_DIR} e2e e2e 900 --program $<TARGET_FILE:quorvel>
                 --wallclock-shift $<TARGET_FILE:wallclock_shift>)
