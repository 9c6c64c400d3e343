#!/usr/bin/env bash
# Renders a capture of every intro step, cutscene, stop and ending of every shipped level
# (and of the fail panel in each mode) into a folder for review:
#     scripts/gallery.sh [DIR]        (default: build/gallery)
# The autopilot plays each level in the window under a virtual display; a capture is
# taken a second after the view passes to a camera other than the chase camera, and every
# four seconds while it stays there. Files are named levelKK_[fail_]NNN_tTTTTT.png
# (TTTTT: tenths of a second since the level loaded); index.txt lists them.
# For a look at the driving itself: VELMORA_GALLERY_DRIVE=SECONDS also captures every SECONDS
# while the chase camera is on (every other one from the bus camera: drive_ and cab_ files),
# VELMORA_GALLERY_NIGHT=1 turns each level to night after its intro (VELMORA_GALLERY_SKY=rain or
# snow to that weather), VELMORA_GALLERY_QUALITY=N
# draws at quality N (default 0), VELMORA_GALLERY_EVERY=SECONDS sets the story cameras' interval, and VELMORA_GALLERY_LEVELS='3 7' plays only those levels.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/gallery}")
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
VELMORA_DESKTOP=1 scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON -DVELMORA_DESKTOP=ON >/dev/null
cmake --build build -j"$jobs" --target test_desktop
filter='*StoryViews*'
if [ -n "${VELMORA_GALLERY_LEVELS:-}" ]; then
  filter=$(printf '*StoryViews*level%s:' ${VELMORA_GALLERY_LEVELS})
fi
rm -rf "$out"
mkdir -p "$out"
VELMORA_GALLERY="$out" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  build/tests/platform/desktop/test_desktop --gtest_filter="$filter" >"$out/run.log" 2>&1 || {
    echo "gallery: some views failed their check, see $out/run.log" >&2; }
(cd "$out" && ls *.png) >"$out/index.txt"
echo "gallery: $(wc -l <"$out/index.txt") captures in $out"
