# Turns the scenarios' BMP screenshots into PNG files and checks that the
# windows this program must be seen in were photographed:
#   cmake -DSHOTS=<folder> -DCONVERT=<convert> -P Screenshots.cmake
file(GLOB_RECURSE pictures ${SHOTS}/*.bmp)
foreach(picture IN LISTS pictures)
  string(REGEX REPLACE "\\.bmp$" ".png" png "${picture}")
  execute_process(COMMAND ${CONVERT} ${picture} ${png} RESULT_VARIABLE converted ERROR_VARIABLE errors)
  if(NOT converted EQUAL 0)
    message(FATAL_ERROR "Cannot convert ${picture}: ${errors}")
  endif()
  file(REMOVE ${picture})
endforeach()

# scenario folder, then a pattern of the picture's name (NN-<form name>.png).
set(wanted
  "EnglishStartToTheWaitingWindow;*-InstF1.png"
  "EnglishStartToTheWaitingWindow;*-ConfirmationDialog.png"
  "F1OpensTheAboutText;*-InstF2.png"
  "RussianSystemAnsweredRussian;*-SelLangForm.png"
  "RussianSystemAnsweredRussian;*-InstF1.png"
  "RussianSystemAnsweredRussian;*-InstF2.png")
set(missing "")
foreach(index RANGE 0 10 2)
  list(LENGTH wanted count)
  if(index GREATER_EQUAL count)
    break()
  endif()
  math(EXPR next "${index} + 1")
  list(GET wanted ${index} scenario)
  list(GET wanted ${next} pattern)
  file(GLOB found ${SHOTS}/${scenario}/${pattern})
  if(NOT found)
    string(APPEND missing "  ${scenario}/${pattern}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Screenshots missing in ${SHOTS}:\n${missing}")
endif()
message(STATUS "screenshots in ${SHOTS}")
