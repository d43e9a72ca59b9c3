# The part of the VST3 SDK that the plug-in uses, built once as a static library from the copy
# that Debian ships inside juce-modules-source.
include_guard(GLOBAL)

set(TOLVA_VST3_SDK_DIR "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "Root of the VST3 SDK (pluginterfaces, base, public.sdk)")

if(NOT EXISTS ${TOLVA_VST3_SDK_DIR}/pluginterfaces/base/funknown.h)
  message(FATAL_ERROR "VST3 SDK not found in ${TOLVA_VST3_SDK_DIR}: install juce-modules-source "
                      "(./scripts/bootstrap) or set TOLVA_VST3_SDK_DIR")
endif()

set(_sdk ${TOLVA_VST3_SDK_DIR})
add_library(vst3sdk STATIC
  # interfaces and their ids
  ${_sdk}/pluginterfaces/base/coreiids.cpp
  ${_sdk}/pluginterfaces/base/funknown.cpp
  ${_sdk}/pluginterfaces/base/ustring.cpp
  ${_sdk}/pluginterfaces/base/conststringtable.cpp
  # base classes under the SDK's helpers
  ${_sdk}/base/source/baseiids.cpp
  ${_sdk}/base/source/fobject.cpp
  ${_sdk}/base/source/fdebug.cpp
  ${_sdk}/base/source/fstring.cpp
  ${_sdk}/base/source/fbuffer.cpp
  ${_sdk}/base/source/fstreamer.cpp
  ${_sdk}/base/source/updatehandler.cpp
  ${_sdk}/base/thread/source/flock.cpp
  # messages and attribute lists (the controller-processor messages and their tests)
  ${_sdk}/public.sdk/source/vst/hosting/hostclasses.cpp
  ${_sdk}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
  ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${_sdk}/public.sdk/source/common/memorystream.cpp
  # audio component and edit controller bases
  ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${_sdk}/public.sdk/source/vst/vstbus.cpp
  ${_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
  ${_sdk}/public.sdk/source/vst/vstparameters.cpp
  ${_sdk}/public.sdk/source/common/pluginview.cpp
  # interface ids the copy declares but does not define
  ${CMAKE_CURRENT_LIST_DIR}/vst3sdk/PlugViewInterfaceIds.cpp)
unset(_sdk)

# The SDK's own headers are system headers for everyone who includes them, so their warnings
# stay out of our builds; its sources are compiled without warnings at all.
target_include_directories(vst3sdk SYSTEM PUBLIC ${TOLVA_VST3_SDK_DIR})
target_compile_options(vst3sdk PRIVATE -w)
# fdebug.h insists on one of DEVELOPMENT / RELEASE; the SDK's debug output is not wanted here.
target_compile_definitions(vst3sdk PUBLIC RELEASE=1)
set_target_properties(vst3sdk PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(vst3sdk PUBLIC Threads::Threads)
