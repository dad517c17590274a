# Runs one scenario script in a fresh host folder: the library and its data
# are installed into WORK/Libs/Brisora as a person would install them, the
# host's sample style libraries into WORK/System, the sibling modules
# beside the library (Libs/Flatpat, Libs/Dvigra, Libs/Brisora).
# A script whose first line is "# fails with: REGEX" must fail, with an
# error matching REGEX (the scripts that check how sketra reports mistakes).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Libs/Brisora ${WORK}/Bin ${WORK}/System ${WORK}/out)
# The programs are linked, not copied (no scenario writes them): fifty
# folders of copies would take gigabytes in a sanitizer build.
function(install_program file dir)
  get_filename_component(name ${file} NAME)
  file(CREATE_LINK ${file} ${dir}/${name} COPY_ON_ERROR)
endfunction()
file(COPY ${DATA}/ DESTINATION ${WORK}/Libs/Brisora)
install_program(${LIBRARY} ${WORK}/Libs/Brisora)
file(GLOB system_files ${SYSTEM}/*.lyt ${SYSTEM}/*.lcs)
file(COPY ${system_files} DESTINATION ${WORK}/System)
get_filename_component(libname ${LIBRARY} NAME)
# The sibling modules and the editor, where the library finds them.
file(MAKE_DIRECTORY ${WORK}/Libs/Flatpat ${WORK}/Libs/Dvigra)
install_program(${FLATPAT} ${WORK}/Libs/Flatpat)
install_program(${DVIGRA} ${WORK}/Libs/Dvigra)
file(COPY ${DVIGRA_TABLE} DESTINATION ${WORK}/Libs/Dvigra)
install_program(${VENT_PRS} ${WORK}/Libs/Brisora)
install_program(${EDITOR} ${WORK}/Libs/Brisora)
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
