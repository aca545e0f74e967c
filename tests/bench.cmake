# The search's signature: velmor-bench's total node count at its default
# depth must equal the recorded one, on every target.
if(TARGET velmor-bench)
  add_test(NAME bench_signature
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/bench_signature.py $<TARGET_FILE:velmor-bench>
            ${CMAKE_CURRENT_SOURCE_DIR}/bench_signature.txt)
endif()
