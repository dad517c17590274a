# Runs one scenario script in a fresh host folder: the library, its data
# and the calculation module Vent_PRS.dll are installed into
# WORK/Libs/Brisora as a person would install them, the host's sample
# style libraries into WORK/System.
# A script whose first line is "# fails with: REGEX" must fail, with an
# error matching REGEX (the scripts that check how sketra reports mistakes).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Libs/Brisora ${WORK}/Bin ${WORK}/System ${WORK}/out)
file(COPY ${DATA}/ DESTINATION ${WORK}/Libs/Brisora)
file(COPY ${LIBRARY} DESTINATION ${WORK}/Libs/Brisora)
file(GLOB system_files ${SYSTEM}/*.lyt ${SYSTEM}/*.lcs)
file(COPY ${system_files} DESTINATION ${WORK}/System)
# The calculation module lies beside the library.
if(VENT_PRS)
  file(COPY ${VENT_PRS} DESTINATION ${WORK}/Libs/Brisora)
endif()
get_filename_component(libname ${LIBRARY} NAME)
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(expected "")
if(first MATCHES "^# fails with: (.*)$")
  set(expected "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${SKETRA} --libraries ${WORK}/Libs --program ${WORK}/Bin
    --system ${WORK}/System --set OUT=${WORK}/out --set WORK=${WORK}
    --library ${WORK}/Libs/Brisora/${libname} ${SCRIPT}
  RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(expected STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${errors}scenario ${SCRIPT} failed (${rc})")
  endif()
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "scenario ${SCRIPT} ran through; it must fail")
  endif()
  if(NOT errors MATCHES "${expected}")
    message(FATAL_ERROR
      "scenario ${SCRIPT} failed otherwise than with ${expected}:\n${errors}")
  endif()
endif()
