#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ (or FUZZ_BUILD_DIR) and runs each for a while, seeded from the shipped content, the test
# fixtures and tests/fuzz/seeds. Any crash, sanitizer report, escaped exception, hang
# (over 10 s on one input) or memory blow-up fails the run; the input that did it is kept
# in BUILD/findings/TARGET/. The grown corpus stays in BUILD/corpus/ for the next run.
#
#   scripts/fuzz.sh                 every target for 10 minutes each
#   FUZZ_SECONDS=30 scripts/fuzz.sh every target for 30 s (CI)
#   FUZZ_PARALLEL=N                 targets fuzzed at once (default: the cores)
#   FUZZ_SHARE_UNTIL=FILE           one target fewer at once until FILE is there (CI: while
#                                   the browser tests run beside, on a core of their own)
#   FUZZ_BUILD_DIR=build-san scripts/fuzz.sh   run the targets scripts/test.sh's sanitizer
#                                   build already made (no build of its own)
#   scripts/fuzz.sh settings        one target (scene_load scene_play settings runner_script content_index
#                                   model audio_clip)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-600}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_load scene_play settings runner_script content_index model audio_clip)

build=${FUZZ_BUILD_DIR:-build-fuzz}
VELMORA_FUZZ=1 scripts/install-deps.sh
if [ -z "${FUZZ_BUILD_DIR:-}" ]; then
  # -O1 with line tables: quick to build, fast enough to fuzz, and reports name the line.
  source scripts/build-env.sh
  CC=clang-14 CXX=clang++-14 velmora_configure build-fuzz -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
    -DVELMORA_FUZZ=ON \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_DESKTOP=OFF -DVELMORA_WERROR=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

seeds_for() {
  case "$1" in
    scene_load|scene_play) echo content/scenes tests/fixtures/frontend/scenes tests/fixtures/driving ;;
    settings) echo tests/fuzz/seeds/settings ;;
    runner_script) echo tests/fuzz/seeds/runner_script ;;
    content_index) echo tests/fuzz/seeds/content_index ;;
    model) echo content/models tests/fuzz/seeds/model ;;
    # The game's clips when the sound build has made them (short effects; long tunes add
    # nothing a small file does not), and small files of every sample format.
    audio_clip) echo tests/fuzz/seeds/audio_clip; [ -d content/sounds/effects ] && echo content/sounds/effects ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# One libFuzzer process is one core: the targets run side by side, a core each.
parallel=${FUZZ_PARALLEL:-$(nproc)}
fuzz_one() {
  local t=$1 corpus=$build/corpus/$1 findings=$build/findings/$1 log=$build/fuzz-$1.log dict=() rc
  mkdir -p "$corpus" "$findings"
  case "$t" in
    runner_script|audio_clip) ;;
    model) dict=(-dict=tests/fuzz/gltf.dict) ;;
    *) dict=(-dict=tests/fuzz/json.dict) ;;
  esac
  set +e
  # A scene of the shipped content is far under 1 MB; inputs up to that size.
  $build/tests/fuzz/fuzz_$t "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
    -max_len=1048576 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" $(seeds_for "$t") >"$log" 2>&1
  rc=$?
  set -e
  echo $rc > "$build/fuzz-$t.rc"
}
share_until=${FUZZ_SHARE_UNTIL:-}
slots() {
  if [ -n "$share_until" ] && [ ! -e "$share_until" ] && [ "$parallel" -gt 1 ]; then
    echo $((parallel - 1))
  else
    echo "$parallel"
  fi
}
if [ -n "$share_until" ] && [ ! -e "$share_until" ]; then
  echo "== fuzzing ${targets[*]} for ${seconds} s each, $(slots) at a time, $parallel once $share_until is there"
else
  echo "== fuzzing ${targets[*]} for ${seconds} s each, $parallel at a time"
fi
pids=()
for t in "${targets[@]}"; do
  # A slot frees when a target ends (or, sharing, when the file comes).
  while :; do
    running=()
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running+=("$p"); done
    pids=("${running[@]}")
    [ ${#pids[@]} -lt "$(slots)" ] && break
    sleep 1
  done
  rm -f "$build/fuzz-$t.rc"
  fuzz_one "$t" &
  pids+=($!)
done
wait
failed=0
summary=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  log=$build/fuzz-$t.log
  rc=$(cat "$build/fuzz-$t.rc" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  units=$(ls "$corpus" | wc -l)
  if [ "$rc" -ne 0 ]; then
    failed=1
    echo "fuzz_$t: FINDING (exit $rc); input kept in $findings/, log $log"
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error:|==ERROR' "$log" || tail -20 "$log"
  fi
  summary+=("$(printf '%-14s %10s execs  %-22s corpus %5s  %s' "$t" "${execs:-?}" "${cov:-cov: ?}" "$units" "$([ "$rc" -eq 0 ] && echo clean || echo FINDING)")")
done
echo "== fuzzing summary (${seconds} s a target)"
printf '%s\n' "${summary[@]}"
exit $failed
