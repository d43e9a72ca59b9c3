# The JUCE modules the plug-in uses, compiled from Debian's juce-modules-source into three static
# libraries: `tolva::juce_core` (core, events, data structures, audio basics) for code that needs a
# message loop but draws nothing, `tolva::juce_gui` (graphics, GUI, OpenGL) on top of it, and
# `tolva::juce_audio` (audio files, devices with ALSA MIDI, audio utilities; plug-in hosting off)
# on top of that. Link them PRIVATE into the module that owns the JUCE copy: every symbol stays
# hidden, so a host that carries its own JUCE never meets ours.
#
# Debian's "+ds" repack removes JUCE's bundled zlib, libpng, libjpeg, FLAC and Ogg Vorbis: the
# system libraries stand in for them.
include_guard(GLOBAL)

set(TOLVA_JUCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "Folder holding the JUCE module folders")

set(tolva_juce_core_modules juce_core juce_events juce_data_structures juce_audio_basics)
set(tolva_juce_gui_modules juce_graphics juce_gui_basics juce_gui_extra juce_opengl)
# juce_audio_utils needs juce_audio_processors and juce_audio_devices.
set(tolva_juce_audio_modules juce_audio_formats juce_audio_devices juce_audio_processors juce_audio_utils)

find_package(PkgConfig REQUIRED)
# GLOBAL: the targets are linked from folders other than the one that first includes this file.
pkg_check_modules(TOLVA_JUCE_CORE_DEPS REQUIRED IMPORTED_TARGET GLOBAL zlib)
pkg_check_modules(TOLVA_JUCE_GUI_DEPS REQUIRED IMPORTED_TARGET GLOBAL freetype2 libpng libjpeg gl)
# Only the headers: JUCE opens GTK and WebKit itself when the first web browser component is made.
pkg_check_modules(TOLVA_JUCE_WEB_HEADERS REQUIRED IMPORTED_TARGET GLOBAL gtk+-x11-3.0 webkit2gtk-4.0)
pkg_check_modules(TOLVA_JUCE_AUDIO_DEPS REQUIRED IMPORTED_TARGET GLOBAL flac vorbis vorbisenc vorbisfile ogg alsa)

# The configuration every translation unit including a JUCE header must agree on: PUBLIC.
# JUCE_DEBUG follows NDEBUG, which the build type already sets for every target alike.
set(tolva_juce_definitions
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_CURL=0
  JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_USE_FREETYPE=1
  JUCE_USE_FREETYPE_AMALGAMATED=0)
# The same for every translation unit including an audio module's header (or a GUI module's,
# below).
set(tolva_juce_audio_definitions
  JUCE_INCLUDE_FLAC_CODE=0
  JUCE_INCLUDE_OGGVORBIS_CODE=0
  JUCE_ALSA=1
  JUCE_JACK=0
  JUCE_PLUGINHOST_VST=0
  JUCE_PLUGINHOST_VST3=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_PLUGINHOST_ARA=0)

# tolva_juce_group(<target> <modules>...): one static library of the given modules.
function(tolva_juce_group target)
  set(sources)
  set(definitions)
  foreach(module IN LISTS ARGN)
    set(source ${TOLVA_JUCE_MODULES_DIR}/${module}/${module}.cpp)
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "JUCE module source ${source} not found: install juce-modules-source")
    endif()
    if(DEFINED tolva_juce_source_${module})
      set(source ${tolva_juce_source_${module}})
    endif()
    list(APPEND sources ${source})
    list(APPEND definitions JUCE_MODULE_AVAILABLE_${module}=1)
  endforeach()
  add_library(${target} STATIC ${sources})
  # SYSTEM, so that code including JUCE headers is not flooded with JUCE's own warnings.
  target_include_directories(${target} SYSTEM PUBLIC ${TOLVA_JUCE_MODULES_DIR})
  target_compile_definitions(${target} PUBLIC ${tolva_juce_definitions} ${definitions})
  # JUCE's code is not ours to make warning-free: silence it for these targets only.
  target_compile_options(${target} PRIVATE -w)
endfunction()

# JUCE 7.0.5's page view reader thread polls without a timeout (a whole core while a page view
# exists) and loops for ever once the page process has gone: juce_gui_extra is compiled from a copy
# of its unit whose page view file is mended (the patch says how). The copy's other includes come
# from the module folder.
find_program(TOLVA_PATCH_PROGRAM patch REQUIRED)
set(tolva_juce_patched_dir ${CMAKE_BINARY_DIR}/juce-patched/juce_gui_extra)
set(tolva_juce_page_view native/juce_linux_X11_WebBrowserComponent.cpp)
set(tolva_juce_page_view_patch ${CMAKE_CURRENT_LIST_DIR}/juce-patches/page-view.patch)
configure_file(${TOLVA_JUCE_MODULES_DIR}/juce_gui_extra/juce_gui_extra.cpp ${tolva_juce_patched_dir}/juce_gui_extra.cpp
  COPYONLY)
add_custom_command(OUTPUT ${tolva_juce_patched_dir}/${tolva_juce_page_view}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${TOLVA_JUCE_MODULES_DIR}/juce_gui_extra/${tolva_juce_page_view}
          -DPATCH_FILE=${tolva_juce_page_view_patch} -DOUTPUT=${tolva_juce_patched_dir}/${tolva_juce_page_view}
          -DPATCH_PROGRAM=${TOLVA_PATCH_PROGRAM} -P ${CMAKE_CURRENT_LIST_DIR}/TolvaJucePatch.cmake
  DEPENDS ${TOLVA_JUCE_MODULES_DIR}/juce_gui_extra/${tolva_juce_page_view} ${tolva_juce_page_view_patch}
          ${CMAKE_CURRENT_LIST_DIR}/TolvaJucePatch.cmake
  COMMENT "Mending JUCE's page view reader"
  VERBATIM)
set(tolva_juce_source_juce_gui_extra ${tolva_juce_patched_dir}/juce_gui_extra.cpp)

tolva_juce_group(tolva_juce_core ${tolva_juce_core_modules})
tolva_juce_group(tolva_juce_gui ${tolva_juce_gui_modules})
tolva_juce_group(tolva_juce_audio ${tolva_juce_audio_modules})
# JUCE's FLAC reader scales decoded samples with a left shift of signed values, which C++20
# defines and the undefined-behaviour sanitizer of a C++17 build reports for every negative one.
if(TOLVA_SANITIZE STREQUAL "address" OR TOLVA_FUZZ)
  set_source_files_properties(${TOLVA_JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize=shift-base)
  # JUCE's GIF decoder reads its code table at index -2 while it decodes the dragging-hand
  # cursor's picture, which it does whenever a component asks for that cursor on a display.
  set_source_files_properties(${TOLVA_JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize=bounds)
endif()
# The GUI tests spend most of their time in the software renderer: unoptimised, its pixel loops
# cost the sanitizer tree more in every run than optimising its one unit costs once.
tolva_optimise_in_asan(tolva_juce_gui ${TOLVA_JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp)
add_library(tolva::juce_core ALIAS tolva_juce_core)
add_library(tolva::juce_gui ALIAS tolva_juce_gui)
add_library(tolva::juce_audio ALIAS tolva_juce_audio)

# X11 and its extensions are loaded by JUCE itself at run time (dlopen of libX11.so.6), so only
# their headers are needed here.
target_link_libraries(tolva_juce_core PUBLIC PkgConfig::TOLVA_JUCE_CORE_DEPS Threads::Threads ${CMAKE_DL_LIBS} rt)
target_link_libraries(tolva_juce_gui PUBLIC tolva_juce_core PkgConfig::TOLVA_JUCE_GUI_DEPS)
# The web browser component, whose browser runs in a child process (GTK and WebKit), is built
# with the GUI modules; nothing but juce_gui_extra's own source sees their headers.
target_compile_definitions(tolva_juce_gui PUBLIC JUCE_WEB_BROWSER=1)
set_source_files_properties(${tolva_juce_source_juce_gui_extra} PROPERTIES
  INCLUDE_DIRECTORIES "${TOLVA_JUCE_WEB_HEADERS_INCLUDE_DIRS}"
  COMPILE_OPTIONS "-iquote;${TOLVA_JUCE_MODULES_DIR}/juce_gui_extra"
  OBJECT_DEPENDS ${tolva_juce_patched_dir}/${tolva_juce_page_view})
target_link_libraries(tolva_juce_audio PUBLIC tolva_juce_gui PkgConfig::TOLVA_JUCE_AUDIO_DEPS)
# Code that uses the GUI modules sees the audio modules' configuration too, whether it links them
# or not: no GUI header reads it, and so the GUI libraries and their test programs share one set of
# precompiled headers (tolva_use_shared_pch) instead of one with and one without. Code below the
# GUI keeps its own: a GUI header included there would need the GUI modules.
set(tolva_juce_audio_availability)
foreach(module IN LISTS tolva_juce_audio_modules)
  list(APPEND tolva_juce_audio_availability JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(tolva_juce_gui INTERFACE ${tolva_juce_audio_availability} ${tolva_juce_audio_definitions})
# The ALSA sequencer client under which MIDI output ports open bears the product's name, not JUCE's.
target_compile_definitions(tolva_juce_audio PRIVATE "JUCE_ALSA_MIDI_NAME=\"Tolva-Pre\"")
