#!/usr/bin/env bash
# Sets up, builds and runs every test: once in an optimised build with the window (its
# tests run in a virtual display), once under AddressSanitizer and
# UndefinedBehaviorSanitizer without it.
set -euo pipefail
cd "$(dirname "$0")/.."
VELMORA_DESKTOP=1 scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_DESKTOP=ON -DVELMORA_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --no-tests=error --output-on-failure -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF -DVELMORA_DESKTOP=OFF -DVELMORA_WERROR=ON
cmake --build build-asan -j"$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --no-tests=error --output-on-failure -j"$jobs"
