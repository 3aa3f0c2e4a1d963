# Shared compile settings and the helpers every folder uses to declare its targets.

set(OpenGL_GL_PREFERENCE GLVND)

add_library(kestrova_options INTERFACE)
target_compile_options(kestrova_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Text is cut to its fixed record fields on purpose, and GCC 12's -Wrestrict misfires inside std::string.
  target_compile_options(kestrova_options INTERFACE -Wshadow=local -Wno-format-truncation -Wno-stringop-truncation
    -Wno-restrict)
endif()
if(KESTROVA_WERROR)
  target_compile_options(kestrova_options INTERFACE -Werror)
endif()
target_include_directories(kestrova_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# Log lines name their source file relative to the source tree, whatever folder the build runs in. The compiler
# may see a source by its absolute path or, through a compiler cache with a base folder, by its path relative to
# the folder the compile runs in: the target's binary folder (Makefiles) or the top binary folder (Ninja).
# A compiler takes the last given (GCC) or the longest (clang) of several matching maps, so the map from the
# target's own folder, the longest, comes last.
file(RELATIVE_PATH kestrova_source_from_build ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" kestrova_source_from_build "${kestrova_source_from_build}")
target_compile_options(kestrova_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(NOT kestrova_source_from_build STREQUAL "")
  target_compile_options(kestrova_options INTERFACE -fmacro-prefix-map=${kestrova_source_from_build}/=)
endif()
set(kestrova_binary_dir $<TARGET_PROPERTY:BINARY_DIR>)
target_compile_options(kestrova_options INTERFACE
  "$<$<NOT:$<STREQUAL:${kestrova_binary_dir},${PROJECT_SOURCE_DIR}>>:-fmacro-prefix-map=$<PATH:RELATIVE_PATH,${PROJECT_SOURCE_DIR},${kestrova_binary_dir}>/=>")

if(KESTROVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# Coverage for libFuzzer in every library and fuzz target (kestrova_library, kestrova_fuzzer); only the fuzz targets
# link the fuzzer's main. The test programs and tools go without: nothing reads their coverage.
set(KESTROVA_FUZZ_COVERAGE "")
if(KESTROVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTROVA_FUZZ needs clang")
  endif()
  set(KESTROVA_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
endif()

# LLVM's linker, where there is one, links the many large sanitizer programs in a fraction of the system linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KESTROVA_HAVE_LLD)
if(KESTROVA_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers. Most sources include much of the standard library, and under the sanitizers parsing it is
# most of a small source's compile time, so it is parsed once per build rather than once per source. Every library
# and fuzz target shares one header compiled with their flags (kestrova_library_pch), every test program and test
# helper another with GoogleTest (kestrova_test_pch, tests/CMakeLists.txt). clang takes a shared header where a user
# adds definitions or include folders of its own; other compilers get one per target.
set(KESTROVA_COMMON_HEADERS <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <limits> <memory> <new> <numbers> <set> <span> <string> <utility> <vector>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/kestrova_pch.cpp CONTENT "// The source the shared precompiled headers are built beside.\n")

# kestrova_shared_pch(DONOR HEADERS... ): DONOR, an object library of kestrova_pch.cpp, holds HEADERS precompiled.
function(kestrova_shared_pch donor)
  add_library(${donor} OBJECT ${CMAKE_BINARY_DIR}/kestrova_pch.cpp)
  target_precompile_headers(${donor} PRIVATE ${ARGN})
endfunction()

# kestrova_use_pch(TARGET DONOR): TARGET's sources get DONOR's precompiled headers.
function(kestrova_use_pch target donor)
  if(donor STREQUAL "kestrova_library_pch" AND NOT KESTROVA_LIBRARY_PCH)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    get_target_property(headers ${donor} PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# A compiler cache takes a compile that reads a precompiled header only when told that the header may be newer than
# the compile and may carry definitions of its own. The header holds its build folder's paths, so such compiles are
# shared within one build folder but not between folders: -DKESTROVA_LIBRARY_PCH=OFF leaves the libraries' header
# out where a cache shared by many build folders saves more than the parsing does.
foreach(language C CXX)
  if(CMAKE_${language}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_${language}_COMPILER_LAUNCHER env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_${language}_COMPILER_LAUNCHER})
  endif()
endforeach()
option(KESTROVA_LIBRARY_PCH "Precompile the standard headers of the libraries and fuzz targets" ON)

kestrova_shared_pch(kestrova_library_pch ${KESTROVA_COMMON_HEADERS})
target_compile_options(kestrova_library_pch PRIVATE ${KESTROVA_FUZZ_COVERAGE})
target_link_libraries(kestrova_library_pch PRIVATE kestrova_options)

# kestrova_library(NAME [DEPENDS outside libraries ...]): one static library from every .cpp in the calling folder,
# linked to the library just below it in KESTROVA_LIBRARIES (src/CMakeLists.txt). A link to one of our own
# libraries above it is refused: that edge goes through a hook instead.
function(kestrova_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  list(FIND KESTROVA_LIBRARIES ${name} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "${name} is not in KESTROVA_LIBRARIES (src/CMakeLists.txt)")
  endif()
  foreach(dependency IN LISTS ARG_DEPENDS)
    list(FIND KESTROVA_LIBRARIES ${dependency} dependencyRank)
    if(dependencyRank GREATER_EQUAL rank)
      message(FATAL_ERROR "${name} cannot link ${dependency}: it is not below ${name} in KESTROVA_LIBRARIES")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${KESTROVA_FUZZ_COVERAGE})
  target_link_libraries(${name} PUBLIC kestrova_options ${KESTROVA_LIBRARY_BELOW} ${ARG_DEPENDS})
  kestrova_use_pch(${name} kestrova_library_pch)
endfunction()

# The leak check of the test programs. The sanitizer runtime of clang 14 records each thread's dynamic TLS blocks
# (those of dlopened libraries, such as the GL driver's) by intercepting __tls_get_addr, and when a block starts 16
# bytes into a page it takes the 16 bytes before it for a header giving the block's extent. Under glibc 2.36 those
# bytes are the allocator's own chunk header, so for some heap layouts the leak check scans from a nonsense address
# and its tracer crashes at exit ("Tracer caught signal 11"). The blocks are ordinary heap blocks reachable from
# each thread's DTV, so the check finds them without that interception.
set(KESTROVA_TEST_ASAN_OPTIONS "detect_leaks=1:intercept_tls_get_addr=0")
set(KESTROVA_TEST_ENVIRONMENT SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
  ASAN_OPTIONS=${KESTROVA_TEST_ASAN_OPTIONS} UBSAN_OPTIONS=print_stacktrace=1)

# The whole "Kestrova Data" folder, written once per test run by the fixture generated_data (tests/CMakeLists.txt)
# and shared, read only, by every test program declared with GENERATED_DATA.
set(KESTROVA_TEST_DATA "${CMAKE_BINARY_DIR}/tests/Kestrova Data")

# kestrova_test(NAME DEPENDS ... [GENERATED_DATA] [ONE_PROCESS_PER_SUITE [SPLIT_SUITES ...]] [PROPERTIES ...]): one
# GoogleTest program from every .cpp in the calling folder, its tests run in KESTROVA_TEST_ENVIRONMENT. With
# GENERATED_DATA its tests wait for the fixture generated_data and find the folder through
# testsupport::GeneratedData() ($KESTROVA_TEST_DATA).
# Each test is a ctest test of its own, in a process of its own; with ONE_PROCESS_PER_SUITE, for a program each of
# whose suites passes in one process, each test suite is one ctest test (NAME.SUITE) and one process instead.
# Starting and ending a sanitized program (loading some two hundred shared libraries, the leak check) costs most of
# a short test's processor time, so a program of short tests takes a fraction of the time that way. A suite named
# in SPLIT_SUITES runs as two ctest tests (NAME.SUITE.1 and NAME.SUITE.2), each with every other of its tests, so
# that a long suite does not hold up the end of a run on few cores.
function(kestrova_test name)
  cmake_parse_arguments(ARG "GENERATED_DATA;ONE_PROCESS_PER_SUITE" "" "DEPENDS;PROPERTIES;SPLIT_SUITES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A library's test folder may exist before its first test does.
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE kestrova_options kestrova_testsupport ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  set_property(GLOBAL APPEND PROPERTY KESTROVA_TEST_PROGRAMS ${name})
  kestrova_use_pch(${name} kestrova_test_pch)
  # KESTROVA_TEST_DATA is set, empty, for the other programs too: testsupport::GeneratedData() then fails at once
  # rather than run the generator in every test.
  set(environment ${KESTROVA_TEST_ENVIRONMENT} KESTROVA_TEST_DATA=)
  if(ARG_GENERATED_DATA)
    add_dependencies(${name} kestrova-data)
    list(APPEND ARG_PROPERTIES FIXTURES_REQUIRED generated_data)
    list(REMOVE_ITEM environment KESTROVA_TEST_DATA=)
    list(APPEND environment "KESTROVA_TEST_DATA=${KESTROVA_TEST_DATA}")
  endif()
  if(ARG_ONE_PROCESS_PER_SUITE)
    # The suites are listed once the program is built, and declared when ctest reads the folder's tests.
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DOUTPUT=${suites}
        -P ${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake VERBATIM)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_suite_tests.cmake)
    list(JOIN ARG_PROPERTIES " " properties)
    # GoogleTest's sharding splits a suite: shard k of 2 runs the suite's tests k, k + 2, k + 4 ...
    file(GENERATE OUTPUT ${script} CONTENT "if(EXISTS \"${suites}\")
  include(\"${suites}\")
  set(split \"${ARG_SPLIT_SUITES}\")
  foreach(suite IN LISTS SUITES)
    list(FIND split \"\${suite}\" splitIndex)
    if(splitIndex LESS 0)
      add_test(\"${name}.\${suite}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${suite}.*\")
      set_tests_properties(\"${name}.\${suite}\" PROPERTIES ENVIRONMENT \"${environment}\" ${properties})
    else()
      foreach(shard 0 1)
        math(EXPR part \"\${shard} + 1\")
        add_test(\"${name}.\${suite}.\${part}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${suite}.*\")
        set_tests_properties(\"${name}.\${suite}.\${part}\" PROPERTIES
          ENVIRONMENT \"${environment};GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=\${shard}\" ${properties})
      endforeach()
    endif()
  endforeach()
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS PROPERTIES ${ARG_PROPERTIES})
  # gtest_discover_tests hands each property value on as separate words, so a list value such as an environment
  # would keep only its first entry. The environment is set by a script of its own once the tests are known; ctest
  # reads it after the discovered tests, whose names are then in ${name}_TESTS.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${environment}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# kestrova_fuzzer(NAME SOURCE DEPENDS ...): a libFuzzer program, run for a bounded time as a test. Its seed corpus,
# when it has one, is the calling folder's fuzz/seeds/NAME; what the runs find goes to the build folder's corpus.
function(kestrova_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  if(NOT KESTROVA_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${KESTROVA_FUZZ_COVERAGE})
  target_link_libraries(${name} PRIVATE kestrova_options ${ARG_DEPENDS})
  kestrova_use_pch(${name} kestrova_library_pch)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${name})
  if(NOT IS_DIRECTORY ${seeds})
    set(seeds "")
  endif()
  add_test(NAME ${name} COMMAND ${name} -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=0 ${corpus} ${seeds})
  # Twenty seconds each, longer than most tests: started early rather than left for the end of the run.
  set_tests_properties(${name} PROPERTIES COST 20)
endfunction()
