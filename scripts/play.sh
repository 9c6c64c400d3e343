#!/usr/bin/env bash
# Sets up, builds and runs the game. Until the window exists this runs the headless
# runner on the shipped content and prints the trace of what the game does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF > /dev/null
cmake --build build-play -j"$(nproc)" --target velmora-sim
exec build-play/velmora-sim --content content --until 60 --script content/scripts/demo.txt "$@"
