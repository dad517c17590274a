#!/bin/sh
# Builds the fuzzers of the library's readers with clang (libFuzzer, address
# and undefined-behaviour checks) into build-fuzz/ and runs each for a short
# bounded time.  Fails on any crash, sanitizer report or failed check.
#   FUZZ_TIME=seconds per fuzzer (default 15)
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh

# clang and its fuzzer runtime, installed like the other packages.
MISSING=""
command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1 ||
  MISSING="clang"
if [ -z "$MISSING" ]; then
  echo 'int LLVMFuzzerTestOneInput(const char *d, unsigned long n) { (void)d; (void)n; return 0; }' \
    >/tmp/brisora-fuzz-probe.c
  clang -fsanitize=fuzzer,address,undefined /tmp/brisora-fuzz-probe.c \
    -o /tmp/brisora-fuzz-probe >/dev/null 2>&1 || MISSING="libclang-rt-14-dev"
  rm -f /tmp/brisora-fuzz-probe.c /tmp/brisora-fuzz-probe
fi
if [ -n "$MISSING" ]; then
  PKGS="clang"
  dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || PKGS="$PKGS libclang-rt-14-dev"
  echo "Installing: $PKGS"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $PKGS
fi

cmake -S fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

TIME="${FUZZ_TIME:-15}"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
FAILED=""
for name in fuzz_config fuzz_dic fuzz_layer fuzz_projconfig fuzz_dblist \
  fuzz_dockind fuzz_datablock fuzz_catrow fuzz_aer fuzz_drawing \
  fuzz_drawingdocs fuzz_materials fuzz_scheme fuzz_prs fuzz_documents; do
  # New inputs go to a work corpus; the checked-in seeds (and the inputs
  # that once crashed a reader) are run first.
  work="build-fuzz/corpus/$name"
  # The document writers start from the blocks the block reader does.
  seeds="fuzz/corpus/$name"
  [ "$name" = fuzz_documents ] && seeds="$seeds fuzz/corpus/fuzz_datablock"
  # Drawings are longer than the other inputs, and a drawing nested deep
  # enough to matter is longer still.
  len=16384
  case "$name" in fuzz_drawing*) len=131072 ;; esac
  art="build-fuzz/artifacts/$name"
  mkdir -p "$work" "$art"
  echo "== $name: ${TIME}s"
  if ! "build-fuzz/bin/$name" -max_total_time="$TIME" -rss_limit_mb=2048 \
    -timeout=10 -max_len="$len" -print_final_stats=1 \
    -artifact_prefix="$art/" "$work" $seeds \
    >"build-fuzz/$name.log" 2>&1; then
    tail -n 60 "build-fuzz/$name.log"
    echo "== $name FAILED: see build-fuzz/$name.log and $art/"
    FAILED="$FAILED $name"
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" \
      "build-fuzz/$name.log" | tail -n 1
  fi
done
if [ -n "$FAILED" ]; then
  echo "Fuzzers failed:$FAILED"
  exit 1
fi
echo "All fuzzers ran clean."
