# Runs one scenario script in a fresh host folder: the library and its data
# are installed into WORK/Libs/Brisora as a person would install them, the
# host's sample style libraries into WORK/System, the sibling modules
# beside the library (Libs/Flatpat, Libs/Dvigra, Libs/Brisora).
# A script whose first line is "# fails with: REGEX" must fail, with an
# error matching REGEX (the scripts that check how sketra reports mistakes).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Libs/Brisora ${WORK}/Bin ${WORK}/System ${WORK}/out)
file(COPY ${DATA}/ DESTINATION ${WORK}/Libs/Brisora)
file(COPY ${LIBRARY} DESTINATION ${WORK}/Libs/Brisora)
file(GLOB system_files ${SYSTEM}/*.lyt ${SYSTEM}/*.lcs)
file(COPY ${system_files} DESTINATION ${WORK}/System)
get_filename_component(libname ${LIBRARY} NAME)
# The sibling modules and the editor, where the library finds them.
file(COPY ${FLATPAT} DESTINATION ${WORK}/Libs/Flatpat)
file(COPY ${DVIGRA} ${DVIGRA_TABLE} DESTINATION ${WORK}/Libs/Dvigra)
file(COPY ${VENT_PRS} ${EDITOR} DESTINATION ${WORK}/Libs/Brisora)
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
