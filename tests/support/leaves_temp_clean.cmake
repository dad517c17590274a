# Runs test programs with a temp folder of their own and fails when they
# leave anything in it: a test run leaves the temp folder as it found it.
#   -DTEMP=folder  -DRUNS="program|gtest filter,..."
string(REPLACE "," ";" RUNS "${RUNS}")
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP})
set(failed "")
foreach(run ${RUNS})
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 program)
  list(GET run 1 filter)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TEMP}
      ${program} --gtest_filter=${filter} --gtest_brief=1
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(APPEND failed "${program} --gtest_filter=${filter} failed:\n${out}")
  endif()
  file(GLOB left LIST_DIRECTORIES true ${TEMP}/* ${TEMP}/.*)
  if(left)
    list(APPEND failed "${program} --gtest_filter=${filter} left: ${left}")
    file(REMOVE_RECURSE ${left})
  endif()
endforeach()
file(REMOVE_RECURSE ${TEMP})
if(failed)
  list(JOIN failed "\n  " text)
  message(FATAL_ERROR "${text}")
endif()
