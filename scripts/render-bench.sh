#!/usr/bin/env bash
# Figures of the renderer under the virtual display's software OpenGL (Xvfb + llvmpipe),
# 1280x720: frames a second of the busiest levels at quality 0, 1 and 2 (level 1 has the
# most draw calls, level 10 the most renderers), the CPU of building and submitting a
# frame on one core (the driver told to draw nothing, so that only our work and the
# driver's bookkeeping count), the time to the menu's first interactive frame and a
# level's load with its models.
# Usage: scripts/render-bench.sh [BUILD_DIR] [LEVELS] [RUNS]
#   LEVELS: a quoted list (default "1 10"); RUNS: runs of each figure (default 1; with
#   more, each run's line is printed, so that a shared machine's spread shows).
# LP_NUM_THREADS, when set, is passed on to llvmpipe (its rasteriser threads; unset: one
# a core). Run it under `taskset -c CORES` to keep to some cores (the one-core figure runs
# on the first of them); `uptime` is printed first and last, since frames a second on a
# loaded machine say more about the machine. The one-core figure is given by the wall
# clock and by the submitting thread's own CPU time: on a loaded machine the first counts
# the time other programs had the core too, the second does not.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
levels=${2:-1 10}
runs=${3:-1}
game="$build/platform/desktop/velmora"
data=$(mktemp -d)
# One virtual display for every run, started here, so that no figure includes its start.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$data/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 50); do [ -s "$data/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$data/display")"
run() { SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --no-ads "$@"; }
# The first core this script may run on.
core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
stats() { grep "render stats" | sed 's/^velmora: render stats: /  /' || true; }

echo "load: $(uptime)"
echo "llvmpipe threads: ${LP_NUM_THREADS:-one a core ($(nproc) cores here)}"
for level in $levels; do
  for q in 0 1 2; do
    echo "level $level, quality $q, 1280x720:"
    for _ in $(seq "$runs"); do
      # 400 frames of the level from its start at the wall clock (the first 30 left out).
      run --scene Gameplay --level "$level" --quality "$q" --width 1280 --height 720 --render-stats --frames 400 \
        --screenshot "$data/q$q.png" 2>&1 | stats
    done
  done
  echo "level $level: CPU of building and submitting a frame on one core ($core), quality 2 (GALLIUM_NOOP: the driver draws nothing):"
  for _ in $(seq "$runs"); do
    GALLIUM_NOOP=1 LP_NUM_THREADS=0 SDL_AUDIODRIVER=dummy taskset -c "$core" "$game" --data-dir "$data" --no-ads --scene Gameplay --level "$level" --quality 2 --width 1280 --height 720 \
      --render-stats --frames 400 --step 0.0333 2>&1 | stats
  done
done

echo "menu, first interactive frame:"
start=$(date +%s.%N)
run --scene Mainmanue --frames 1 --screenshot "$data/menu.png"
end=$(date +%s.%N)
echo "  $(echo "$end - $start" | bc) s from start to the first menu frame drawn, written and the program ended"

for level in $levels; do
  echo "level $level load with its models (headless, the same loader):"
  start=$(date +%s.%N)
  "$build/velmora-sim" --data-dir "$data" --scene Gameplay --level "$level" --until 0.02 --trace /dev/null
  end=$(date +%s.%N)
  echo "  $(echo "$end - $start" | bc) s to load Gameplay and run its first frame"
done
echo "load: $(uptime)"
