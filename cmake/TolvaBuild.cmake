# Compiler settings and the small helpers every module uses to declare its libraries and tests.

add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ would otherwise emit function-local statics of inline functions as GNU_UNIQUE symbols,
  # which the loader merges across libraries even with RTLD_LOCAL.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
endif()

set(TOLVA_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan + UBSan) or 'thread'")
if(TOLVA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TOLVA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TOLVA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TOLVA_SANITIZE must be empty, 'address' or 'thread'")
endif()

# The sanitizer trees link a few hundred large test programs: lld links them several times
# faster than the default linker.
if(NOT TOLVA_SANITIZE STREQUAL "")
  find_program(TOLVA_LLD ld.lld)
  if(TOLVA_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Most of a test's compile time is parsing the standard library, JUCE and GoogleTest headers:
# they are precompiled once per test folder (cmake/TestHeaders.h). A GUI one takes 400 MB, so
# libraries, whose sources gain less, and the ThreadSanitizer tree, which builds a few programs
# per folder, do without.
if(TOLVA_SANITIZE STREQUAL "thread")
  set(TOLVA_TEST_PCH "")
else()
  set(TOLVA_TEST_PCH ${CMAKE_CURRENT_LIST_DIR}/TestHeaders.h)
endif()

# The libFuzzer harnesses of fuzz/ (cmake --preset fuzz): every library of the tree is compiled
# with clang's coverage counters and ASan + UBSan; only the harnesses link libFuzzer's main.
option(TOLVA_FUZZ "Build the libFuzzer harnesses in fuzz/ (clang only)" OFF)
if(TOLVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT TOLVA_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TOLVA_FUZZ needs clang and no TOLVA_SANITIZE: use cmake --preset fuzz")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# tolva_shared_module(<target> OUTPUT_NAME <name> EXPORTS <symbol>... SOURCES ... LIBS ...)
# A loadable module that exports exactly the listed entry points and nothing else: hidden
# visibility alone still exports weak template instances of the standard library.
function(tolva_shared_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "EXPORTS;SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map)
  list(JOIN ARG_EXPORTS "; " globals)
  file(WRITE ${script} "{\n  global: ${globals};\n  local: *;\n};\n")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--version-script=${script} -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})
endfunction()

set(TOLVA_TEST_FRAMEWORK GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)

# tolva_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [WORKING_DIRECTORY dir])
# One GoogleTest program; each test case becomes one ctest entry. Programs labelled "tsan" (or
# "needs-display-tsan": discovered tests keep one label only) are also collected in the target
# tolva_tsan_tests for the ThreadSanitizer run.
function(tolva_add_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Tests may reach any header of the tree; the layering rules hold for the product's sources.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${TOLVA_TEST_FRAMEWORK})
  # Every test case runs in a process of its own: a position-dependent program spares the loader
  # millions of relocations at each start (the sanitizers' metadata). ThreadSanitizer needs PIE.
  if(NOT TOLVA_SANITIZE STREQUAL "thread")
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${ARG_LABELS}")
  if("tsan" IN_LIST ARG_LABELS OR "needs-display-tsan" IN_LIST ARG_LABELS)
    if(NOT TARGET tolva_tsan_tests)
      add_custom_target(tolva_tsan_tests)
    endif()
    add_dependencies(tolva_tsan_tests ${name})
  endif()
endfunction()

# tolva_add_tests_from_glob(<prefix> <dir> LIBS ... [LABELS ...])
# One test program per <dir>/*_test.cpp, named <prefix>_<file stem>.
function(tolva_add_tests_from_glob prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  list(LENGTH test_sources count)
  set(headers "")
  if(TOLVA_TEST_PCH AND count GREATER 1)
    # The programs of one folder share libraries and so flags: one precompiled header, built by a
    # target of its own, so that a program given its own definitions does not make it unusable
    # for the others.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${folder}_headers" headers)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${headers}.cpp CONTENT "// Builds the folder's precompiled header.\n")
    add_library(${headers} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${headers}.cpp)
    target_include_directories(${headers} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${headers} PRIVATE ${ARG_LIBS} ${TOLVA_TEST_FRAMEWORK})
    target_precompile_headers(${headers} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TOLVA_TEST_PCH}>)
    # Compiled as the programs' sources are (a library's would be -fPIC, and the header unusable).
    set_target_properties(${headers} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${headers} PRIVATE -fPIE)
  endif()
  foreach(source IN LISTS test_sources)
    get_filename_component(stem ${source} NAME_WE)
    tolva_add_test(${prefix}_${stem} SOURCES ${source} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
    if(headers)
      target_precompile_headers(${prefix}_${stem} REUSE_FROM ${headers})
    endif()
  endforeach()
endfunction()

# tolva_area_library(<target> ALIAS <name> [SOURCES ...] [PUBLIC ...] [PRIVATE ...])
# The static library of one area, with the alias tolva::<name>. Includes are named from the
# repository root; which areas may include which is checked by the layering test (tools/layering),
# so declare here exactly the areas the sources use. Without sources the area is header-only.
function(tolva_area_library target)
  cmake_parse_arguments(ARG "" "ALIAS" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
  add_library(tolva::${ARG_ALIAS} ALIAS ${target})
endfunction()
