#!/bin/sh
# Configures and builds into build/: everything, or only the targets named.
# Several targets are built one after another, each with its own [ N%]
# count; a run of the host program builds the one target host_run (what
# scripts/run.sh and the demo need), counted once.
#   sh scripts/build.sh [TARGET...]
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
if [ ! -f build/CMakeCache.txt ]; then
  echo "Configuring build/ (cmake, a minute the first time)..."
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "Building ${*:-everything} (the [ N%] that starts a line is how far it is)..."
if [ $# -eq 0 ]; then
  cmake --build build -j"$(nproc)"
else
  TARGETS=""
  for t in "$@"; do TARGETS="$TARGETS --target $t"; done
  cmake --build build -j"$(nproc)" $TARGETS
fi
