# The engine at its limits, through the built binary: odd arguments, depth
# and time limits at their edges, long games, cut-off input, many set-ups.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(case hash_arguments piped_replies long_game depth_limits move_times end_of_input setup_cycles
             wide_positions mate_in_one three_checkers gui_gone)
  add_test(NAME robustness.${case}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/robustness/robustness.py
                   $<TARGET_FILE:velmor> ${case})
endforeach()
