# Protocol transcripts: the built velmor runs on each transcript's scripted
# input; its standard output and exit status must match exactly.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB PROTOCOL_TRANSCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/protocol/*.txt)
foreach(transcript ${PROTOCOL_TRANSCRIPTS})
  get_filename_component(name ${transcript} NAME_WE)
  add_test(NAME protocol.${name}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/protocol/run_transcripts.py
                   $<TARGET_FILE:velmor> ${transcript})
endforeach()
