# The includes between the rooms of src/ run one way.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME include_direction
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/include_direction.py ${CMAKE_SOURCE_DIR}/src)
