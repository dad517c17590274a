# Runs one scenario script in a fresh host folder: the library and its data
# are installed into WORK/Libs/Brisora as a person would install them.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Libs/Brisora ${WORK}/Bin ${WORK}/System ${WORK}/out)
file(COPY ${DATA}/ DESTINATION ${WORK}/Libs/Brisora)
file(COPY ${LIBRARY} DESTINATION ${WORK}/Libs/Brisora)
get_filename_component(libname ${LIBRARY} NAME)
execute_process(
  COMMAND ${SKETRA} --libraries ${WORK}/Libs --program ${WORK}/Bin
    --system ${WORK}/System --set OUT=${WORK}/out --set WORK=${WORK}
    --library ${WORK}/Libs/Brisora/${libname} ${SCRIPT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (${rc})")
endif()
