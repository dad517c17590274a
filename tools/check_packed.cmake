# Fails when a source declares records through #pragma pack: packed records
# carry __attribute__((packed)), so the compiler sees their fields as packed
# (no reference or pointer to a misaligned field).
file(GLOB_RECURSE sources
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
  ${ROOT}/host/*.h ${ROOT}/host/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
  ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
  ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
set(found "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*pragma[ \t]+pack")
  if(lines)
    list(APPEND found ${f})
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "#pragma pack in (declare the record __attribute__((packed))):\n  ${text}")
endif()
