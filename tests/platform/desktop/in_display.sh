#!/usr/bin/env bash
# Runs a command in a virtual display of its own: Xvfb chooses a free display number and
# tells it back, so any number of these may run at once (the window's tests run in
# parallel, one display each). The command's exit status is this script's.
set -uo pipefail
num=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$num" 2>/dev/null &
server=$!
for _ in $(seq 200); do
  [ -s "$num" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
display=$(tr -dc 0-9 <"$num")
rm -f "$num"
if [ -z "$display" ]; then
  echo "in_display.sh: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=:$display "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
