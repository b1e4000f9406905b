# Runs a program with a scenario and compares its transcript with the
# expected one:
#   cmake -DPROGRAM=... -DSCENARIO=... -DEXPECTED=... -DTRANSCRIPT=...
#         [-DEMULATOR=...] [-DSCENARIO_HOST=...] [-DTRANSCRIPT_HOST=...]
#         [-DLANGUAGE=ru_RU.UTF-8] [-DSCREENSHOTS=dir -DSCREENSHOTS_HOST=... -DCONVERT=convert]
#         -P RunScenario.cmake
# The *_HOST values are the paths as the program sees them (under Wine: Z:\...).
# Under Wine, windows get Wine's own frames (no window manager runs under
# Xvfb), and the BMP screenshots the program saves become PNG files.
foreach(var PROGRAM SCENARIO EXPECTED TRANSCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScenario.cmake needs -D${var}=...")
  endif()
endforeach()
foreach(var SCENARIO TRANSCRIPT SCREENSHOTS)
  if(NOT DEFINED ${var}_HOST)
    set(${var}_HOST "${${var}}")
  endif()
endforeach()

file(REMOVE ${TRANSCRIPT})
set(ENV{QZ_ANSWERS} "${SCENARIO_HOST}")
set(ENV{QZ_TRANSCRIPT} "${TRANSCRIPT_HOST}")
if(LANGUAGE)
  set(ENV{LANG} "${LANGUAGE}")
  set(ENV{LC_ALL} "${LANGUAGE}")
endif()
if(SCREENSHOTS)
  file(REMOVE_RECURSE ${SCREENSHOTS})
  file(MAKE_DIRECTORY ${SCREENSHOTS})
  set(ENV{QZ_SCREENSHOTS} "${SCREENSHOTS_HOST}")
endif()
set(command ${PROGRAM})
if(EMULATOR)
  # One Wine start: Wine draws the frames and captions itself (no window
  # manager runs under Xvfb), then the program runs.
  string(REPLACE "/" "\\" program_host "Z:${PROGRAM}")
  set(frames "reg add \"HKCU\\Software\\Wine\\X11 Driver\" /f /v")
  set(command ${EMULATOR} cmd /c "${frames} Decorated /d N >nul & ${frames} Managed /d N >nul & ${program_host}")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 150)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}:\n${output}${errors}")
endif()

if(SCREENSHOTS AND CONVERT)
  file(GLOB pictures ${SCREENSHOTS}/*.bmp)
  foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "\\.bmp$" ".png" png "${picture}")
    execute_process(COMMAND ${CONVERT} ${picture} ${png} RESULT_VARIABLE converted)
    if(converted EQUAL 0)
      file(REMOVE ${picture})
    endif()
  endforeach()
endif()

file(READ ${EXPECTED} expected)
file(READ ${TRANSCRIPT} actual)
string(REPLACE "\r\n" "\n" actual "${actual}")
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${TRANSCRIPT})
  message(FATAL_ERROR "The transcript ${TRANSCRIPT} differs from ${EXPECTED} (diff above)")
endif()
message(STATUS "transcript as expected: ${TRANSCRIPT}")
