#!/bin/sh
# The demo: builds what it needs, installs the library and its data into a
# host folder under out/, and runs the demo scenario; the drawings land in
# out/.
set -e
cd "$(dirname "$0")/.."
cat <<'TEXT'
The demo builds into build/ the library Brisora.rtw, the host program
sketra, the sibling modules and the tools that make the library's
resources and data: about 170 C++ files, no tests.  From scratch that
takes about 10 minutes on 8 cores (20 and more on 4 cores or a busy
machine; the compiler cache shortens a second build from scratch), a
build that is up to date a few seconds; each build line starts with how
far the build is ("[ 42%]").  Then sketra runs tests/scenarios/demo.sks
(some ten seconds), printing each step, and the drawings and documents
land in out/.
TEXT
sh scripts/run.sh --folder out tests/scenarios/demo.sks
echo "Demo done: see $(pwd)/out"
