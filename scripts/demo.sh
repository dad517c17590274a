#!/bin/sh
# The demo: builds, installs the library and its data into a host folder
# under out/, and runs the demo scenario; the drawings land in out/.
set -e
cd "$(dirname "$0")/.."
sh scripts/build.sh
ROOT="$(pwd)"
OUT="$ROOT/out"
rm -rf "$OUT"
mkdir -p "$OUT/Libs/Brisora" "$OUT/Bin" "$OUT/System"
cp -R data/. "$OUT/Libs/Brisora/"
cp build/bin/Brisora.rtw "$OUT/Libs/Brisora/"
build/bin/sketra --libraries "$OUT/Libs" --program "$OUT/Bin" \
  --system "$OUT/System" --set OUT="$OUT" --set WORK="$OUT" \
  --library "$OUT/Libs/Brisora/Brisora.rtw" tests/scenarios/demo.sks
echo "Demo done: see $OUT"
