# cmake -DSOURCE=<JUCE file> -DPATCH_FILE=<patch> -DOUTPUT=<patched copy> -DPATCH_PROGRAM=<patch> -P TolvaJucePatch.cmake
# JUCE's sources end their lines with CR LF, our patches with LF: the copy is patched with LF.
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
file(WRITE ${OUTPUT}.orig "${text}")
execute_process(COMMAND ${PATCH_PROGRAM} --quiet --batch --fuzz=0 --reject-file=- -o ${OUTPUT} ${OUTPUT}.orig ${PATCH_FILE}
                RESULT_VARIABLE result)
file(REMOVE ${OUTPUT}.orig)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PATCH_FILE} does not apply to ${SOURCE}: another JUCE version?")
endif()
