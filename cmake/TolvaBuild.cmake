# Compiler settings and the small helpers every module uses to declare its libraries and tests.

add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ would otherwise emit function-local statics of inline functions as GNU_UNIQUE symbols,
  # which the loader merges across libraries even with RTLD_LOCAL.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
endif()

# A shipped module keeps only the code and data its entry points reach: each function and object
# in a section of its own, so that the link drops the unreached ones (most of JUCE's), and with
# them their relocations and the pages a host's scan would fault in.
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)

set(TOLVA_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan + UBSan) or 'thread'")
if(TOLVA_SANITIZE STREQUAL "address")
  # Undefined behaviour traps where it happens and AddressSanitizer reports the trap with its stack
  # (handle_sigill): the runtime's per-check source records would more than double every object
  # and add millions of relocations to each test program's start.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -fsanitize-undefined-trap-on-error)
  add_link_options(-fsanitize=address,undefined)
elseif(TOLVA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TOLVA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TOLVA_SANITIZE must be empty, 'address' or 'thread'")
endif()

# The sanitizer trees link dozens of test programs of a few hundred megabytes each: lld links
# them several times faster than the default linker, and their debug sections are compressed.
# The AddressSanitizer tree (unoptimised, nothing inlined) keeps only what its reports use,
# functions and lines: full debug information would be a third of its size.
if(NOT TOLVA_SANITIZE STREQUAL "")
  find_program(TOLVA_LLD ld.lld)
  if(TOLVA_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
  add_compile_options(-gz)
  add_link_options(-gz)
endif()
if(TOLVA_SANITIZE STREQUAL "address")
  add_compile_options(-g1)
endif()
# The ThreadSanitizer tree is optimised only as far as its checks need and keeps functions and
# lines: -O2 with full debug information nearly doubled its compile time for nothing its reports
# use, and -Og compiles a quarter faster than -O1 while its few tests run as fast.
if(TOLVA_SANITIZE STREQUAL "thread")
  add_compile_options(-Og -g1)
endif()

# tolva_optimise_in_asan(<target> <source>...): the sources of <target> compiled at -O1 in the
# AddressSanitizer tree, where its tests spend most of their time in them and the sanitizers check
# them as well optimised; each alone, as the precompiled headers are made unoptimised.
function(tolva_optimise_in_asan target)
  if(TOLVA_SANITIZE STREQUAL "address")
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -O1)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
                                SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# The packages' imported targets are seen from every folder: the precompiled header sets below
# are keyed by what each target links, read from the top folder once every target exists.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)

# Most of a source's compile time is parsing the standard library, JUCE and GoogleTest headers:
# they are precompiled once per set of flags, for the libraries (cmake/LibraryHeaders.h) and for
# the test programs (cmake/TestHeaders.h; see tolva_use_shared_pch). The ThreadSanitizer tree
# builds few tests per folder and precompiles only the libraries' set. clang refuses a mismatched
# header where g++ falls back to parsing it, so the libraries of the clang tree do without.
if(TOLVA_SANITIZE STREQUAL "thread")
  set(TOLVA_TEST_PCH "")
else()
  set(TOLVA_TEST_PCH ${CMAKE_CURRENT_LIST_DIR}/TestHeaders.h)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TOLVA_LIBRARY_PCH ${CMAKE_CURRENT_LIST_DIR}/LibraryHeaders.h)
else()
  set(TOLVA_LIBRARY_PCH "")
endif()

# The libFuzzer harnesses of fuzz/ (cmake --preset fuzz): every library of the tree is compiled
# with clang's coverage counters and ASan + UBSan; only the harnesses link libFuzzer's main.
option(TOLVA_FUZZ "Build the libFuzzer harnesses in fuzz/ (clang only)" OFF)
if(TOLVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT TOLVA_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TOLVA_FUZZ needs clang and no TOLVA_SANITIZE: use cmake --preset fuzz")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -g1)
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
  # A release module drops its unreached sections, and packs its relative relocations (DT_RELR,
  # glibc 2.36): the loader reads a few kilobytes instead of a table of tens of thousands of
  # entries at every load.
  target_link_options(${target} PRIVATE -Wl,--version-script=${script} -Wl,--no-undefined
                      $<$<CONFIG:Release>:-Wl,--gc-sections,-z,pack-relative-relocs>)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})
endfunction()

# A test source is mostly the same GoogleTest, JUCE and library templates instantiated and emitted
# again: compiled several to a translation unit, a test program builds in about half the time. A
# test file keeps its own code in `namespace { namespace <file stem> {`, so that no helper, constant
# or overload of one file meets another's; a source without it (one that must define a
# process-wide hook, like a sanitizer's options, at global scope) is compiled on its own. A batch
# of 0 compiles each program as one unit: every clash at once. Sixteen to a unit cost a third less
# than eight did, and 32 a seventh less than sixteen; a unit then takes about 2 GB to compile
# under the sanitizers.
set(TOLVA_UNITY_BATCH 32 CACHE STRING "Sources compiled together in one translation unit (test programs, library groups)")

# As many compiles and links at once as the memory holds (2.5 GB each), however many cores ninja
# is given: on a machine with many cores and little memory, the sanitizer trees' units would
# otherwise run it out of memory.
cmake_host_system_information(RESULT tolva_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR tolva_memory_jobs "${tolva_memory_mb} / 2560")
if(tolva_memory_jobs LESS 1)
  set(tolva_memory_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tolva_compile=${tolva_memory_jobs} tolva_link=${tolva_memory_jobs})
set(CMAKE_JOB_POOL_COMPILE tolva_compile)
set(CMAKE_JOB_POOL_LINK tolva_link)

set(TOLVA_TEST_FRAMEWORK GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads tolva_test_child_reaper
    tolva_test_private_home tolva_test_skipped_run)
# The exit code of a test program whose every test skipped on purpose (tests/support/SkippedRun.cpp),
# and of a command test that skips: ctest counts it as a skip, and nothing else is one.
set(TOLVA_TEST_SKIP_CODE 77)

# tolva_add_command_test(NAME <name> COMMAND ... [<add_test options>])
# A test that runs a command rather than a GoogleTest program (which makes its own private home,
# tests/support/PrivateHome.cpp): it runs with a home and XDG folders of its own in the build
# tree, so that no test reads or writes those of the person who runs the suite.
function(tolva_add_command_test)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  # Passed on one by one: an argument may hold a list (a -D option of a cmake -P script).
  set(arguments "")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE ${last})
    string(REPLACE ";" "\\;" argument "${ARGV${index}}")
    list(APPEND arguments "${argument}")
  endforeach()
  add_test(${arguments})
  set(home ${CMAKE_BINARY_DIR}/test-homes/${ARG_NAME})
  file(MAKE_DIRECTORY ${home})
  set_property(TEST ${ARG_NAME} APPEND PROPERTY ENVIRONMENT
    HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_DATA_HOME=${home}/.local/share
    XDG_CACHE_HOME=${home}/.cache XDG_STATE_HOME=${home}/.local/state)
endfunction()

# tolva_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [WORKING_DIRECTORY dir])
# One GoogleTest program; each of its test suites becomes a ctest entry (tolva_discover_test_groups). Programs labelled "tsan" (or
# "needs-display-tsan": discovered tests keep one label only) are also collected in the target
# tolva_tsan_tests for the ThreadSanitizer run.
function(tolva_add_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Tests may reach any header of the tree; the layering rules hold for the product's sources.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${TOLVA_TEST_FRAMEWORK})
  # Every test suite runs in a process of its own: a position-dependent program spares the loader
  # millions of relocations at each start (the sanitizers' metadata). ThreadSanitizer needs PIE.
  if(NOT TOLVA_SANITIZE STREQUAL "thread")
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  list(LENGTH ARG_SOURCES source_count)
  if(source_count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOLVA_UNITY_BATCH})
    foreach(source IN LISTS ARG_SOURCES)
      get_filename_component(stem ${source} NAME_WE)
      get_filename_component(path ${source} ABSOLUTE)
      file(STRINGS ${path} own_namespace REGEX "^namespace ${stem}( {)?$" LIMIT_COUNT 1)
      if(NOT own_namespace)
        set_source_files_properties(${source} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  tolva_discover_test_groups(${name} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY} LABELS ${ARG_LABELS})
  tolva_use_shared_pch(${name} "${TOLVA_TEST_PCH}")
  if("tsan" IN_LIST ARG_LABELS OR "needs-display-tsan" IN_LIST ARG_LABELS)
    if(NOT TARGET tolva_tsan_tests)
      add_custom_target(tolva_tsan_tests)
    endif()
    add_dependencies(tolva_tsan_tests ${name})
  endif()
endfunction()

# tolva_discover_test_groups(<program> [SUFFIX <s>] [WORKING_DIRECTORY <dir>] [LABELS ...]
#                            [ENVIRONMENT <name>=<value>...])
# Once <program> is linked, its tests become ctest entries of at most TOLVA_TEST_GROUP_SIZE tests
# each, one process apiece: a large suite in parts, small suites that follow each other together
# (tools/test-groups says why). An entry is named for its (first) suite, with <s> appended.
set(TOLVA_TEST_GROUP_SIZE 20 CACHE STRING "Most tests one test process runs")
function(tolva_discover_test_groups program)
  cmake_parse_arguments(ARG "" "SUFFIX;WORKING_DIRECTORY" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(options "")
  foreach(label IN LISTS ARG_LABELS)
    list(APPEND options --label ${label})
  endforeach()
  foreach(variable IN LISTS ARG_ENVIRONMENT)
    list(APPEND options --environment ${variable})
  endforeach()
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${program}${ARG_SUFFIX}_groups.cmake)
  add_custom_command(TARGET ${program} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/test-groups/test_groups.py
            --program $<TARGET_FILE:${program}> --out ${tests_file} --working-directory ${ARG_WORKING_DIRECTORY}
            --suffix "${ARG_SUFFIX}" --largest ${TOLVA_TEST_GROUP_SIZE} --skip-code ${TOLVA_TEST_SKIP_CODE} ${options}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${program}${ARG_SUFFIX}_groups_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
    "  add_test(${program}${ARG_SUFFIX}_NOT_BUILT ${program}${ARG_SUFFIX}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# tolva_add_tests_from_glob(<prefix> <dir> LIBS ... [LABELS ...] [OWN_PROGRAM <stem>...]
#                           [SUBFOLDERS <folder>...] [PROGRAM <variable>])
# The <dir>/*_test.cpp files as one test program, named <prefix>_<dir below tests/>_tests
# (<prefix>_tests for the tests folder itself), whose name PROGRAM receives. A sanitizer build of
# a GUI test program is a few hundred megabytes, nearly all of it the libraries: one program per
# folder keeps the build trees small and links once; the tests of the SUBFOLDERS of <dir> (their
# paths below it) join that program. A file that changes the whole process (sanitizer options, a
# global test environment) is named in OWN_PROGRAM and becomes the program <prefix>_<file stem>
# of its own.
function(tolva_add_tests_from_glob prefix dir)
  cmake_parse_arguments(ARG "" "PROGRAM" "LIBS;LABELS;OWN_PROGRAM;SUBFOLDERS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(subfolder IN LISTS ARG_SUBFOLDERS)
    file(GLOB subfolder_sources CONFIGURE_DEPENDS ${dir}/${subfolder}/*_test.cpp)
    list(APPEND test_sources ${subfolder_sources})
  endforeach()
  set(shared_sources "")
  foreach(source IN LISTS test_sources)
    get_filename_component(stem ${source} NAME_WE)
    if(stem IN_LIST ARG_OWN_PROGRAM)
      tolva_add_test(${prefix}_${stem} SOURCES ${source} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
    else()
      list(APPEND shared_sources ${source})
    endif()
  endforeach()
  if(NOT shared_sources)
    return()
  endif()
  file(RELATIVE_PATH folder ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "^tests/?" "" folder "${folder}")
  if(folder STREQUAL "")
    set(name ${prefix}_tests)
  else()
    string(MAKE_C_IDENTIFIER "${prefix}_${folder}_tests" name)
  endif()
  tolva_add_test(${name} SOURCES ${shared_sources} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
  if(ARG_PROGRAM)
    set(${ARG_PROGRAM} ${name} PARENT_SCOPE)
  endif()
endfunction()

# Macros and options that no precompiled header reads: the VST3 SDK's build mode and the sanitizer
# checks some GUI libraries add. g++ takes a header made without them for a source compiled with
# them (not the other way round), so they do not part the sets.
set(TOLVA_PCH_UNREAD_FLAGS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TOLVA_PCH_UNREAD_FLAGS RELEASE=1 -fsanitize=float-cast-overflow,float-divide-by-zero)
endif()

# tolva_usage_key(<target> <result> <plain>): a key of the macros and options <target> is compiled
# with through what it links, directly or through their public interfaces (private links of a
# static library carry none), and of its own options; a library's own macros count too. <plain>
# is true when none of TOLVA_PCH_UNREAD_FLAGS is among them.
function(tolva_usage_key target result plain)
  get_target_property(flags ${target} COMPILE_OPTIONS)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    list(APPEND flags ${type} ${definitions})
  endif()
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  while(queue)
    list(POP_FRONT queue current)
    if(NOT current OR current MATCHES "^\\$<LINK_ONLY:" OR current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${current} ${property})
      if(NOT values)
        continue()
      endif()
      if(property STREQUAL "INTERFACE_LINK_LIBRARIES")
        list(APPEND queue ${values})
      else()
        list(APPEND flags ${values})
      endif()
    endforeach()
  endwhile()
  list(FILTER flags EXCLUDE REGEX "NOTFOUND$")
  list(REMOVE_DUPLICATES flags)
  list(LENGTH flags all)
  if(TOLVA_PCH_UNREAD_FLAGS)
    list(REMOVE_ITEM flags ${TOLVA_PCH_UNREAD_FLAGS})
  endif()
  list(LENGTH flags read)
  list(SORT flags)
  string(MD5 key "${flags}")
  set(${result} ${key} PARENT_SCOPE)
  if(all EQUAL read)
    set(${plain} TRUE PARENT_SCOPE)
  else()
    set(${plain} FALSE PARENT_SCOPE)
  endif()
endfunction()

# tolva_use_shared_pch(<target> <header>): <header> precompiled for <target>, a test program or a
# static library. A precompiled header holds only for the macros and options it was compiled with,
# which come from the libraries a target links; a program's own macros (test data folders and the
# like) never appear in those headers. So each header and set of libraries' flags gets one,
# compiled by a small object library of its own (from the .cpp beside the header), and every
# target with that set reuses it: a copy is a few hundred megabytes and a quarter of a minute.
# Made once, it spares every source that shares it the parse, so a set is made once its targets
# have three sources between them. The sets are known once every target exists, at the end of
# the configuration.
function(tolva_use_shared_pch name header)
  if(NOT header)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY TOLVA_SHARED_PCH_TARGETS)
  if(NOT targets)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tolva_assign_shared_pchs)
  endif()
  set_property(GLOBAL APPEND PROPERTY TOLVA_SHARED_PCH_TARGETS ${name})
  set_property(TARGET ${name} PROPERTY TOLVA_SHARED_PCH_HEADER ${header})
endfunction()

function(tolva_assign_shared_pchs)
  get_property(targets GLOBAL PROPERTY TOLVA_SHARED_PCH_TARGETS)
  foreach(name IN LISTS targets)
    get_target_property(header ${name} TOLVA_SHARED_PCH_HEADER)
    tolva_usage_key(${name} usage plain)
    string(MD5 key "${header};${usage}")
    set_property(TARGET ${name} PROPERTY TOLVA_SHARED_PCH_KEY ${key})
    if(NOT DEFINED sources_${key})
      set(sources_${key} 0)
    endif()
    # The set is made with the flags of a member that has none of the unread ones, if any has.
    if(NOT template_${key} OR (plain AND NOT template_plain_${key}))
      set(template_${key} ${name})
      set(template_plain_${key} ${plain})
    endif()
    get_target_property(sources ${name} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources count)
    math(EXPR sources_${key} "${sources_${key}} + ${count}")
  endforeach()
  set(count 0)
  foreach(name IN LISTS targets)
    get_target_property(key ${name} TOLVA_SHARED_PCH_KEY)
    if(sources_${key} LESS 3)
      continue()
    endif()
    if(NOT producer_${key})
      set(member ${template_${key}})
      get_target_property(header ${member} TOLVA_SHARED_PCH_HEADER)
      math(EXPR count "${count} + 1")
      set(producer_${key} tolva_pch_${count})
      string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
      add_library(tolva_pch_${count} OBJECT ${source})
      get_target_property(type ${member} TYPE)
      if(type STREQUAL "EXECUTABLE")
        # Compiled as the programs are, position-independent for an executable: a header made with
        # a library's -fPIC is refused by every program.
        set_target_properties(tolva_pch_${count} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(tolva_pch_${count} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
        get_target_property(links ${member} LINK_LIBRARIES)
        get_target_property(options ${member} COMPILE_OPTIONS)
        target_link_libraries(tolva_pch_${count} PRIVATE ${links})
        if(options)
          target_compile_options(tolva_pch_${count} PRIVATE ${options})
        endif()
      else()
        # The library's flags as its sources get them, without linking what it links: libraries
        # that use each other would then depend on themselves through their header.
        foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
          set_property(TARGET tolva_pch_${count} PROPERTY ${property} $<TARGET_PROPERTY:${member},${property}>)
        endforeach()
      endif()
      target_precompile_headers(tolva_pch_${count} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${header}>)
    endif()
    target_precompile_headers(${name} REUSE_FROM ${producer_${key}})
  endforeach()
endfunction()

# tolva_group_library_sources(<target> <source>...): a library's sources compiled several to a
# unit, as the test programs' are, in groups that share no file-local name
# (tools/unity-groups). The groups are read at configuration: a source that gains a file-local
# name another member of its group has fails with a redefinition until cmake runs again. Headers
# without an include guard of their own keep a source alone.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(tolva_group_library_sources target)
  if(TOLVA_UNITY_BATCH LESS 2)
    return()
  endif()
  set(paths "")
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND paths ${path})
  endforeach()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/unity-groups/unity_groups.py
            --batch ${TOLVA_UNITY_BATCH} --alone juce_events/native/ --alone boost/archive/impl/ ${paths}
    OUTPUT_VARIABLE assignments
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tools/unity-groups failed for ${target}")
  endif()
  string(REPLACE "\n" ";" assignments "${assignments}")
  foreach(assignment IN LISTS assignments)
    if(assignment MATCHES "^([0-9]+) (.*)$")
      set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A source's own type with a member of a file-local type is fine in a source; included in a
    # unit, g++ takes the source for a header and warns.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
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
    tolva_use_shared_pch(${target} "${TOLVA_LIBRARY_PCH}")
    list(LENGTH ARG_SOURCES count)
    if(count GREATER 2)
      tolva_group_library_sources(${target} ${ARG_SOURCES})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
  add_library(tolva::${ARG_ALIAS} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY TOLVA_AREA_LIBRARIES ${target})
endfunction()
