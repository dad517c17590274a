#!/bin/sh
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer (g++,
# any report is fatal, leak detection on) into build-asan/ and runs them all.
#   JOBS=n  parallel build and test jobs (default: the number of cores)
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
JOBS="${JOBS:-$(nproc)}"
SAN="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Unoptimised with line tables only: the quickest build whose reports name
# the file and line.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" \
  -DCMAKE_MODULE_LINKER_FLAGS="$SAN" >/dev/null
cmake --build build-asan -j"$JOBS"
# Known system-library leaks only (see the file); everything else fails.
# use_tls=0: this leak checker walks the thread's TLS vector, whose entries
# for a module already unloaded (the host unloads the library before it
# exits) point at freed memory, and its tracer dies on them (signal 11).
# Not scanning TLS as roots can only add reports, never hide a leak.
export LSAN_OPTIONS="use_tls=0:suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
# A report ends the program with its own exit code (23), never taken for an
# ordinary failure that a test expects.
export ASAN_OPTIONS="detect_leaks=1:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=23"
ctest --test-dir build-asan --output-on-failure -j"$JOBS"
