#!/bin/sh
# Runs a scenario script as the demo runs its own: builds what a run needs
# (the library, the host program, the sibling modules; no tests), installs
# the library and its data into a fresh host folder out/ and runs the script
# there.  In the script $OUT and $WORK name that folder, $SCRIPT the
# script's own folder.
#   sh scripts/run.sh SCRIPT.sks [sketra options, e.g. --set NAME=VALUE]
set -e
if [ $# -lt 1 ]; then
  echo "usage: sh scripts/run.sh SCRIPT.sks [sketra options]" >&2
  exit 2
fi
SCRIPT="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
cd "$(dirname "$0")/.."
# One target: the build's [ N%] counts once from 0 to 100.
sh scripts/build.sh host_run
ROOT="$(pwd)"
OUT="$ROOT/out"
rm -rf "$OUT"
mkdir -p "$OUT/Libs/Brisora" "$OUT/Bin" "$OUT/System"
cp -R data/. "$OUT/Libs/Brisora/"
cp host/system/* "$OUT/System/"
cp build/bin/Brisora.rtw "$OUT/Libs/Brisora/"
# The sibling modules and the editor, where the library finds them.
mkdir -p "$OUT/Libs/Flatpat" "$OUT/Libs/Dvigra"
cp build/bin/Flatpat.rtw "$OUT/Libs/Flatpat/"
cp build/bin/Dvigra.rtw build/bin/Dvigra.tbl "$OUT/Libs/Dvigra/"
cp build/bin/Vent_PRS.dll build/bin/Brisora.exe "$OUT/Libs/Brisora/"
build/bin/sketra --libraries "$OUT/Libs" --program "$OUT/Bin" \
  --system "$OUT/System" --set OUT="$OUT" --set WORK="$OUT" \
  --library "$OUT/Libs/Brisora/Brisora.rtw" "$@" "$SCRIPT"
