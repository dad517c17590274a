#!/bin/sh
# The demo: builds what it needs, installs the library and its data into a
# host folder under out/, and runs the demo scenario; the drawings land in
# out/.
set -e
cd "$(dirname "$0")/.."
sh scripts/run.sh tests/scenarios/demo.sks
echo "Demo done: see $(pwd)/out"
