# cmake -DSOURCE=<generated presets> -P InstallFactoryPresets.cmake
# Copies the product's factory presets and featured list under the presets root; the users' own
# presets ("User") are never touched.
set(data "$ENV{XDG_DATA_HOME}")
if(NOT IS_ABSOLUTE "${data}")
  if("$ENV{HOME}" STREQUAL "")
    message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME is set")
  endif()
  set(data "$ENV{HOME}/.local/share")
endif()
set(root "${data}/Corvane/Presets/Tolva-Pre")
file(MAKE_DIRECTORY "${root}")
file(COPY "${SOURCE}/Tolva-Pre/Factory" DESTINATION "${root}")
file(COPY "${SOURCE}/Tolva-Pre/presets.featured.xml" DESTINATION "${root}")
message(STATUS "Factory presets installed in ${root}")
