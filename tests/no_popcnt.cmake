# The default build on a processor without popcnt, emulated (qemu-user):
# the same perft and bench counts as on this machine.
# Not for the sanitizer builds: their shadow memory does not run under
# qemu-user, and the code is the same.
if(TARGET velmor-perft AND TARGET velmor-bench AND VELMOR_ARCH STREQUAL "portable"
   AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
  add_test(NAME no_popcnt
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/no_popcnt.py $<TARGET_FILE:velmor-perft>
            $<TARGET_FILE:velmor-bench> ${CMAKE_CURRENT_SOURCE_DIR}/bench_signature.txt)
  set_tests_properties(no_popcnt PROPERTIES SKIP_RETURN_CODE 77)
endif()
