# The README's example script is the scenario readme.sks: the README must
# show that script as it stands, each line indented by four blanks (the
# script has no blank lines).
file(READ ${README} readme)
file(READ ${SCRIPT} script)
string(REGEX REPLACE "\n$" "" script "${script}")
string(REPLACE "\n" "\n    " block "    ${script}")
string(APPEND block "\n")
string(FIND "${readme}" "${block}" at)
if(at EQUAL -1)
  message(FATAL_ERROR
    "README.md does not show ${SCRIPT} as it stands (indented by four)")
endif()
