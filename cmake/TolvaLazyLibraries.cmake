# tolva_link_lazily(<target> LIBRARIES <library>... REFERENCED_BY <static or object library>...)
# The module links none of the given libraries (a system library by its link name, GL for
# libGL.so, or a shared library target): the functions the REFERENCED_BY libraries call in them
# are stubs that load their library at the first call (tools/lazy-libraries/make_lazy_stubs.py,
# platform/LazyLibraries.cpp). --as-needed then leaves the libraries out of the module's needed
# list, where the REFERENCED_BY libraries' own link interfaces still name them.
include_guard(GLOBAL)

function(tolva_link_lazily target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;REFERENCED_BY" ${ARGN})
  # Here: the interpreter's imported target is seen only in the folder that finds it.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(libraries)
  set(dependencies ${ARG_REFERENCED_BY})
  foreach(library IN LISTS ARG_LIBRARIES)
    if(TARGET ${library})
      list(APPEND libraries $<TARGET_FILE:${library}>)
      list(APPEND dependencies ${library})
    else()
      find_library(TOLVA_LAZY_LIBRARY_${library} NAMES ${library} REQUIRED)
      list(APPEND libraries ${TOLVA_LAZY_LIBRARY_${library}})
      list(APPEND dependencies ${TOLVA_LAZY_LIBRARY_${library}})
    endif()
  endforeach()
  set(callers)
  foreach(library IN LISTS ARG_REFERENCED_BY)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      list(APPEND callers $<TARGET_OBJECTS:${library}>)
    else()
      list(APPEND callers $<TARGET_FILE:${library}>)
    endif()
  endforeach()
  set(generator ${PROJECT_SOURCE_DIR}/tools/lazy-libraries/make_lazy_stubs.py)
  set(stubs ${CMAKE_CURRENT_BINARY_DIR}/${target}_lazy_stubs.S)
  add_custom_command(OUTPUT ${stubs}
    COMMAND Python3::Interpreter ${generator} --output ${stubs} --library ${libraries}
            --referenced-by ${callers}
    DEPENDS ${generator} ${dependencies}
    COMMENT "Lazy-binding stubs of ${target} for ${ARG_LIBRARIES}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  target_sources(${target} PRIVATE ${stubs})
  target_link_libraries(${target} PRIVATE tolva::platform)
  target_link_options(${target} PRIVATE -Wl,--as-needed)
endfunction()
