#!/bin/sh
# Runs a scenario script as the demo runs its own: builds what a run needs
# (the library, the host program, the sibling modules; no tests), installs
# the library and its data into a host folder of the script's own,
# out/<script name>/ (out/my/ for my.sks), and runs the script there.  In
# the script $OUT and $WORK name that folder, $SCRIPT the script's own
# folder.  The folder is made afresh: its Libs, Bin and System folders and
# the files directly in it go; the folders a run leaves beside them (other
# scripts' host folders under out/) stay.
#   sh scripts/run.sh SCRIPT.sks [sketra options, e.g. --set NAME=VALUE]
#   sh scripts/run.sh --folder DIR SCRIPT.sks [sketra options]
# --folder names the host folder instead: out/ or a folder under it (the
# demo's is out/ itself).
set -e
usage() {
  echo "usage: sh scripts/run.sh [--folder DIR] SCRIPT.sks [sketra options]" >&2
  exit 2
}
FOLDER=""
if [ "$1" = "--folder" ]; then
  [ $# -ge 2 ] || usage
  FOLDER="$2"
  shift 2
fi
[ $# -ge 1 ] || usage
# The script is looked for before anything is built.
if [ ! -f "$1" ]; then
  echo "run.sh: there is no script $1" >&2
  exit 2
fi
SCRIPT="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
NAME="$(basename "$1" .sks)"
shift
case "$FOLDER" in
"")
  case "$NAME" in
  .*)
    echo "run.sh: a script's name must not start with a dot" >&2
    exit 2
    ;;
  esac
  FOLDER="out/$NAME"
  ;;
*..*)
  usage
  ;;
out | out/*) ;;
*)
  echo "run.sh: the host folder must be out/ or lie under it" >&2
  exit 2
  ;;
esac
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
OUT="$ROOT/$FOLDER"
# One target: the build's [ N%] counts once from 0 to 100.
sh scripts/build.sh host_run
mkdir -p "$OUT"
rm -rf "$OUT/Libs" "$OUT/Bin" "$OUT/System"
find "$OUT" -mindepth 1 -maxdepth 1 ! -type d -exec rm -f {} +
mkdir -p "$OUT/Libs/Brisora" "$OUT/Bin" "$OUT/System"
cp -R data/. "$OUT/Libs/Brisora/"
cp host/system/* "$OUT/System/"
cp build/bin/Brisora.rtw "$OUT/Libs/Brisora/"
# The sibling modules and the editor, where the library finds them.
mkdir -p "$OUT/Libs/Flatpat" "$OUT/Libs/Dvigra"
cp build/bin/Flatpat.rtw "$OUT/Libs/Flatpat/"
cp build/bin/Dvigra.rtw build/bin/Dvigra.tbl "$OUT/Libs/Dvigra/"
cp build/bin/Vent_PRS.dll build/bin/Brisora.exe "$OUT/Libs/Brisora/"
echo "Running $SCRIPT in the host folder $OUT"
build/bin/sketra --libraries "$OUT/Libs" --program "$OUT/Bin" \
  --system "$OUT/System" --set OUT="$OUT" --set WORK="$OUT" \
  --library "$OUT/Libs/Brisora/Brisora.rtw" "$@" "$SCRIPT"
echo "The run's files are in $OUT"
