# The fuzz targets, for the libFuzzer build (tests/fuzz/CMakeLists.txt) and for the
# corpus replays of make check (tests/CMakeLists.txt): each target NAME is
# NAME_fuzz.cpp (NAME with "_" for "-") with the sources TALVEN_FUZZ_SOURCES_NAME adds.
# The circuit file's inputs are in tests/fuzz/seeds and found; every other's in
# tests/fuzz/NAME/seeds and found.
set(TALVEN_FUZZ_TARGETS circuit-file check-file fault-file result-file settings-file
                        replay-script)
set(TALVEN_FUZZ_SOURCES_replay-script ${PROJECT_SOURCE_DIR}/src/front/replay_script.cpp)
# The fault file is read beside the exercise's circuit of the replay tests.
set(TALVEN_FUZZ_EXERCISE ${PROJECT_SOURCE_DIR}/tests/replay/exercise_session.files/ex)

# The executable `executable` of target `name`, with the checks and host every target has.
function(talven_fuzz_executable executable name)
  string(REPLACE "-" "_" file ${name})
  add_executable(${executable} ${PROJECT_SOURCE_DIR}/tests/fuzz/${file}_fuzz.cpp
                               ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_support.cpp
                               ${PROJECT_SOURCE_DIR}/tests/unit/test_host.cpp
                               ${TALVEN_FUZZ_SOURCES_${name}})
  target_link_libraries(${executable} PRIVATE talven_core)
  target_include_directories(${executable} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_compile_definitions(${executable} PRIVATE TALVEN_FUZZ_EXERCISE="${TALVEN_FUZZ_EXERCISE}")
endfunction()

# Where the inputs of target `name` are kept: `seeds` and `found` named in the caller.
function(talven_fuzz_inputs name seeds found)
  if(name STREQUAL "circuit-file")
    set(${seeds} ${PROJECT_SOURCE_DIR}/tests/fuzz/seeds PARENT_SCOPE)
    set(${found} ${PROJECT_SOURCE_DIR}/tests/fuzz/found PARENT_SCOPE)
  else()
    set(${seeds} ${PROJECT_SOURCE_DIR}/tests/fuzz/${name}/seeds PARENT_SCOPE)
    set(${found} ${PROJECT_SOURCE_DIR}/tests/fuzz/${name}/found PARENT_SCOPE)
  endif()
endfunction()
