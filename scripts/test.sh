#!/usr/bin/env bash
# Sets up, builds and runs every test: once in an optimised build with the window (its
# tests run in a virtual display), once under AddressSanitizer and
# UndefinedBehaviorSanitizer without it. The sanitizer build (clang, -O1, with line tables
# so that every report names its lines) also carries
# libFuzzer's coverage hooks, so the fuzz targets are built in the same tree and
# `FUZZ_BUILD_DIR=build-san scripts/fuzz.sh` runs them without building again.
#
# Both trees keep line tables only for their debug information (a backtrace or a report
# still names file and line; full debug information is a fifth to a third of a compile).
# The optimised tree compiles the suites' own sources at -O1
# (VELMORA_TEST_COMPILE_OPTIONS: the game's and the engine's libraries are built as the
# build type says).
#
# Both trees are built with Ninja, batched sources and LLVM's linker. A compiler cache
# (ccache, in ~/.cache/ccache or $CCACHE_DIR, outside the clone) makes a second run on
# the same machine quick; CCACHE_DISABLE=1 turns it off.
#
# The packages are installed as each tree needs them: clang 14 only before the sanitizer
# tree (.ci/run installs it in the background meanwhile).
#
#   scripts/test.sh              both trees, one after the other
#   scripts/test.sh optimised    the optimised tree only (build/)
#   scripts/test.sh sanitizer    the sanitizer tree only (build-san/)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case "$what" in
  all|optimised|sanitizer) ;;
  *) echo "test.sh: unknown tree '$what' (optimised or sanitizer; nothing for both)" >&2; exit 2 ;;
esac
export VELMORA_DESKTOP=1 VELMORA_FUZZ=1
scripts/install-deps.sh build
export VELMORA_APT_UPDATED=1
jobs=$(nproc)
source scripts/build-env.sh
if [ "$what" != sanitizer ]; then
  velmora_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DVELMORA_TEST_COMPILE_OPTIONS=-O1 -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_DESKTOP=ON -DVELMORA_WERROR=ON
  cmake --build build -j"$jobs"
  ctest --test-dir build --no-tests=error --output-on-failure -j"$jobs"
fi
[ "$what" = optimised ] && exit 0
scripts/install-deps.sh fuzz
CC=clang-14 CXX=clang++-14 velmora_configure build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF -DVELMORA_DESKTOP=OFF -DVELMORA_WERROR=ON
cmake --build build-san -j"$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-san --no-tests=error --output-on-failure -j"$jobs"
