#!/usr/bin/env bash
# Figures of the renderer under the virtual display's software OpenGL (Xvfb + llvmpipe),
# 1280x720: frames a second and CPU time of building and submitting a frame of the
# busiest level at quality 0 and 2, the time to the menu's first interactive frame and a
# level's load with its models. Usage: scripts/render-bench.sh [BUILD_DIR] [LEVEL]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
level=${2:-10}   # the level with the most renderers
game="$build/platform/desktop/velmora"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data" --no-ads "$@"; }

for q in 0 2; do
  echo "level $level, quality $q:"
  # 6 s of the level from its start at the wall clock, after a second to settle.
  run --scene Gameplay --level "$level" --quality "$q" --render-stats --frames 400 --screenshot "$data/q$q.png" 2>&1 |
    grep "render stats" || true
done

echo "menu, first interactive frame:"
start=$(date +%s.%N)
run --scene Mainmanue --frames 1 --screenshot "$data/menu.png"
end=$(date +%s.%N)
echo "  $(echo "$end - $start" | bc) s from start to the first menu frame written (includes the virtual display's start)"

echo "level load with its models (headless, the same loader):"
start=$(date +%s.%N)
"$build/velmora-sim" --data-dir "$data" --scene Gameplay --level "$level" --until 0.02 --trace /dev/null
end=$(date +%s.%N)
echo "  $(echo "$end - $start" | bc) s to load Gameplay and run its first frame"
