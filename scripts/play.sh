#!/usr/bin/env bash
# Sets up, builds and runs the game. With a display ($DISPLAY or $WAYLAND_DISPLAY) it
# opens the game's window (`velmora`); without one it runs the headless runner on the
# shipped content and prints the trace of what the game does (build output goes to
# stderr, so stdout is the trace alone). Options follow: the
# window's (scripts/play.sh --no-ads) or the runner's (scripts/play.sh --until 20).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  VELMORA_DESKTOP=1 scripts/install-deps.sh >&2
  velmora_configure build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_DESKTOP=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >&2
  cmake --build build-play -j"$(nproc)" --target velmora >&2
  exec build-play/platform/desktop/velmora --content content "$@"
fi
scripts/install-deps.sh >&2
velmora_configure build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_DESKTOP=OFF -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >&2
cmake --build build-play -j"$(nproc)" --target velmora-sim >&2
exec build-play/velmora-sim --content content --until 60 --script content/scripts/demo.txt "$@"
