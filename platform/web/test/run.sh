#!/usr/bin/env bash
# The web build's browser tests: node's test runner drives Debian's chromium headless
# (puppeteer-core from npm, pointed at /usr/bin/chromium; no browser is downloaded).
#   platform/web/test/run.sh BUILD_WEB_DIR
# VELMORA_NATIVE_SIM names a native velmora-sim for the trace comparison; without it one
# is built in BUILD_WEB_DIR/native.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=$(cd "$1" && pwd)
npm_dir=$out/npm
if ! cmp -s "$here/package.json" "$npm_dir/package.json" || [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$npm_dir"
  cp "$here/package.json" "$npm_dir/package.json"
  (cd "$npm_dir" && npm install --no-audit --no-fund --loglevel=error > install.log 2>&1) || { cat "$npm_dir/install.log" >&2; exit 1; }
fi
native=${VELMORA_NATIVE_SIM:-}
[ -n "$native" ] && native=$(realpath "$native")
if [ -z "$native" ]; then
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$out/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF > /dev/null
  cmake --build "$out/native" -j"${VELMORA_WEB_JOBS:-$(nproc)}" --target velmora-sim > "$out/native-build.log" 2>&1 ||
    { tail -20 "$out/native-build.log" >&2; exit 1; }
  native=$out/native/velmora-sim
fi
export VELMORA_WEB_DIST=$out/dist VELMORA_NATIVE_SIM=$native VELMORA_CONTENT=$root/content \
       VELMORA_WEB_SERVER=$here/../serve.mjs VELMORA_WEB_NODE_SIM=$out/game/velmora-sim.js NODE_PATH=$npm_dir/node_modules
exec node --test --test-concurrency=1 "$here/browser.test.cjs"
