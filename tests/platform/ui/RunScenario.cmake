# Runs a program with a scenario and compares its transcript with the
# expected one:
#   cmake -DPROGRAM=... -DSCENARIO=... -DEXPECTED=... -DTRANSCRIPT=... [-DEMULATOR=...]
#         [-DSCENARIO_HOST=...] [-DTRANSCRIPT_HOST=...] -P RunScenario.cmake
# The *_HOST values are the paths as the program sees them (under Wine: Z:\...).
foreach(var PROGRAM SCENARIO EXPECTED TRANSCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScenario.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED SCENARIO_HOST)
  set(SCENARIO_HOST ${SCENARIO})
endif()
if(NOT DEFINED TRANSCRIPT_HOST)
  set(TRANSCRIPT_HOST ${TRANSCRIPT})
endif()
file(REMOVE ${TRANSCRIPT})
set(ENV{QZ_ANSWERS} "${SCENARIO_HOST}")
set(ENV{QZ_TRANSCRIPT} "${TRANSCRIPT_HOST}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}:\n${output}${errors}")
endif()
file(READ ${EXPECTED} expected)
file(READ ${TRANSCRIPT} actual)
string(REPLACE "\r\n" "\n" actual "${actual}")
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${TRANSCRIPT})
  message(FATAL_ERROR "The transcript ${TRANSCRIPT} differs from ${EXPECTED} (diff above)")
endif()
message(STATUS "transcript as expected: ${TRANSCRIPT}")
