#!/bin/sh
# What each operation of element_bench executes per element (per call for
# the operations on one point or one element, per move for the group
# moves), at 1000 and 10000 elements, counted by callgrind with its cache
# simulation: instructions, and reads and writes missing the first-level and
# the last-level data cache.  Unlike times,
# these counts do not depend on what else the machine runs: instructions
# flat from 1000 to 10000 elements mean the operation is linear, and a time
# ratio above the instructions' ratio comes from memory.
#
#   sh bench/callgrind.sh build-rel/bin/element_bench [Benchmark...]
#
# Each run takes from seconds to a minute or two; only the operation itself
# is counted (the drawing's set-up is not).
set -e
bench="${1:?use: sh bench/callgrind.sh ELEMENT_BENCH [Benchmark...]}"
shift
[ $# -gt 0 ] || set -- GroupMoveAll MoveOneElement MoveGroup65 MoveGroup500 \
  RescanRegistry \
  RegisterOnePlacement SnapLookup ObjectUnderCursor RoutingPickAfterChange \
  ReadElements \
  ReadElementIds RebuildElements Save Open Close Render
# The caches of one core of an ordinary machine (valgrind would take the
# host's, which a virtual machine may report as anything): 32 kB first
# level, 8 MB last level.
caches="--I1=32768,8,64 --D1=32768,8,64 --LL=8388608,16,64"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# The function each benchmark times (named so that no other function
# matches: callgrind's toggle would turn off again inside it), and whether
# its counts are per call, or per element as the difference of two runs
# ("diff": the first save or open of a process carries a cost of its own).
operation() {
  case "$1" in
  GroupMoveAll) echo "hostdrv::MoveObjects(*" ;;
  MoveOneElement) echo "hostdrv::MoveObjects(* call" ;;
  MoveGroup65 | MoveGroup500) echo "hostdrv::MoveObjects(* move" ;;
  RescanRegistry) echo "CMainVent::RescanAllConnections(*" ;;
  RegisterOnePlacement) echo "CArrVent::AddElement(* call" ;;
  SnapLookup) echo "CMainVent::SnapToConnection(* call" ;;
  ObjectUnderCursor) echo "HostFindObjectAt call" ;;
  RoutingPickAfterChange) echo "CAutoDraw::FindElementNear(* call" ;;
  ReadElements) echo "CGlobalVent::ReadElementParams(*" ;;
  ReadElementIds) echo "CAttr::ReadId(*" ;;
  RebuildElements) echo "CElement::RebuildObject(*" ;;
  Save) echo "hostdrv::SaveDocument(* diff" ;;
  Open) echo "hostdrv::OpenDocument(* diff" ;;
  Close) echo "hostdrv::CloseDocument(*" ;;
  Render) echo "hostdrv::RenderSvg(*" ;;
  *) return 1 ;;
  esac
}

# Counts of `runs` runs of benchmark $1 at $3 elements, counting inside
# function $2: instructions, D1 misses, LL misses.
count() {
  LD_BIND_NOW=1 valgrind --tool=callgrind --cache-sim=yes $caches \
    --toggle-collect="$2" --callgrind-out-file="$out/cg" \
    "$bench" --iterations="$4" --benchmark_filter="^$1/$3(/|\$)" \
    >/dev/null 2>&1
  # events: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw.  "%.0f", not "%d":
  # mawk's "%d" stops at 2^31 - 1, and a run at 10000 elements counts more.
  awk '/^totals:/ { printf "%.0f %.0f %.0f\n", $2, $6 + $7, $9 + $10 }' \
    "$out/cg"
}

printf '%-22s %6s %12s %10s %10s\n' benchmark n instructions D1-misses \
  LL-misses
for name in "$@"; do
  spec="$(operation "$name")" || { echo "unknown: $name" >&2; exit 2; }
  fn="${spec%% *}" unit=element
  [ "$fn" = "$spec" ] || unit="${spec#* }"
  for n in 1000 10000; do
    if [ "$unit" = element ]; then
      set -- $(count "$name" "$fn" "$n" 2)
      per=$((2 * n))
    elif [ "$unit" = diff ]; then
      # Three runs less one: two runs after the first.
      set -- $(count "$name" "$fn" "$n" 3) $(count "$name" "$fn" "$n" 1)
      set -- $(($1 - $4)) $(($2 - $5)) $(($3 - $6))
      per=$((2 * n))
    elif [ "$unit" = move ]; then
      # A move of a group: the difference of 12 moves and 2, per move.
      set -- $(count "$name" "$fn" "$n" 12) $(count "$name" "$fn" "$n" 2)
      set -- $(($1 - $4)) $(($2 - $5)) $(($3 - $6))
      per=10
    else
      # The first call of a lookup may build its index: the difference of
      # two counts of many calls leaves it out.
      set -- $(count "$name" "$fn" "$n" 1100) $(count "$name" "$fn" "$n" 100)
      set -- $(($1 - $4)) $(($2 - $5)) $(($3 - $6))
      per=1000
    fi
    label="$unit"
    [ "$unit" != diff ] || label=element
    awk -v name="$name" -v n="$n" -v unit="$label" -v per="$per" \
      -v ir="$1" -v d1="$2" -v ll="$3" 'BEGIN {
        printf "%-22s %6d %12.0f %10.1f %10.2f  per %s\n", name, n,
               ir / per, d1 / per, ll / per, unit
      }'
  done
done
