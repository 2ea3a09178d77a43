# Replays each fuzz target's seed corpus (fuzz/corpus/<target>/) through its entry point in
# every test run, built with this build's compiler and sanitizers. Included by tests/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

foreach(target IN LISTS OMBRIX_FUZZ_TARGETS)
  ombrix_fuzz_sources(${target} sources)
  add_executable(replay_${target} ${sources} ${OMBRIX_FUZZ_DIR}/replay_main.cpp)
  target_link_libraries(replay_${target} PRIVATE ombrix_core)
  add_test(NAME replay_${target} COMMAND replay_${target} ${OMBRIX_FUZZ_DIR}/corpus/${target})
  # In the sanitizer build, one allocation over 64 MB is a fault, as in the fuzzers themselves.
  set_tests_properties(replay_${target} PROPERTIES LABELS fuzz TIMEOUT 120
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::max_allocation_size_mb=64")
endforeach()
