# The perft tool's output and errors, checked through the built binary.
if(TARGET velmor-perft)
  add_test(NAME perft_cli COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/perft_cli.py $<TARGET_FILE:velmor-perft>)
endif()
