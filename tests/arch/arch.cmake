# The figures the other architectures' stage compares with amd64's (tests/arch/run): a
# program of the parts that need no GL, built with and without GL alike.
if(NOT QUORVEL_FUZZ)
    add_executable(arch_figures ${CMAKE_CURRENT_LIST_DIR}/arch_figures.cpp)
    target_link_libraries(arch_figures PRIVATE quorvel_ai quorvel_models)
endif()
