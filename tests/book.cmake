# The book through the built binaries: the committed table is the
# generator's output for the committed source, and velmor -book plays it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(TARGET velmor-bookgen)
  add_test(NAME book.generated
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/book_generated.py
                   $<TARGET_FILE:velmor-bookgen> ${CMAKE_SOURCE_DIR}/src/book/book.txt
                   ${CMAKE_SOURCE_DIR}/src/book/book_data.cpp)
endif()
add_test(NAME book.protocol
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/book_protocol.py $<TARGET_FILE:velmor>)
