#!/usr/bin/env bash
# Soak: every level of the campaign for 1,000 simulated seconds with random input (pedal,
# steering, on-screen buttons, keys), in the headless runner built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Reports per level: sanitizer errors, engine fault lines,
# hangs (no end within SOAK_TIMEOUT wall seconds), exit status and peak memory.
#
#   scripts/soak.sh                    levels 0..11, 1000 s each, 4 at a time
#   SOAK_SECONDS=200 SOAK_JOBS=6 SOAK_SEED=7 scripts/soak.sh 3 5
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF \
  -DVELMORA_DESKTOP=OFF -DVELMORA_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs" --target velmora-sim
exec python3 - "$@" <<'PY'
import json, os, random, resource, subprocess, sys, tempfile, time
from concurrent.futures import ThreadPoolExecutor

seconds = float(os.environ.get("SOAK_SECONDS", "1000"))
parallel = int(os.environ.get("SOAK_JOBS", "4"))
timeout = float(os.environ.get("SOAK_TIMEOUT", "3600"))
seed = int(os.environ.get("SOAK_SEED", str(int(time.time()))))
levels = [int(a) for a in sys.argv[1:]] or list(range(12))
out_dir = os.path.abspath("build-asan/soak")
os.makedirs(out_dir, exist_ok=True)

# The on-screen buttons of the driving scene, but the one back to the menu: the soak stays
# in the levels (the next-level button walks on through them).
buttons = []
def walk(o, path):
    p = path + "/" + o["name"] if path else o["name"]
    if any(c.get("type") == "Button" for c in o.get("components", [])) and not o["name"].startswith("home"):
        buttons.append(p)
    for ch in o.get("children", []):
        walk(ch, p)
for o in json.load(open("content/scenes/Gameplay.json"))["objects"]:
    walk(o, "")

def script_for(level):
    rng = random.Random(seed * 100 + level)
    lines, t = [], 0.0
    while t < seconds:
        t += rng.expovariate(2.0)  # about two inputs a second
        r = rng.random()
        if r < 0.45:
            lines.append(f"{t:.3f} axis Vertical {rng.uniform(-1, 1):.3f}")
        elif r < 0.8:
            lines.append(f"{t:.3f} axis Horizontal {rng.uniform(-1, 1):.3f}")
        elif r < 0.95 and buttons:
            lines.append(f"{t:.3f} press {rng.choice(buttons)}")
        else:
            lines.append(f"{t:.3f} key {rng.choice(['Escape', 'Space', 'Return'])}")
    return "\n".join(lines) + "\n"

def soak(level):
    work = tempfile.mkdtemp(prefix=f"velmora-soak-{level}-")
    script = os.path.join(work, "input.txt")
    open(script, "w").write(script_for(level))
    trace = os.path.join(out_dir, f"level{level}.trace")
    err = os.path.join(out_dir, f"level{level}.stderr")
    cmd = ["build-asan/velmora-sim", "--content", "content", "--scene", "Gameplay", "--level", str(level),
           "--until", str(seconds), "--script", script, "--trace", trace, "--data-dir", os.path.join(work, "data"),
           "--seed", str(seed)]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1", UBSAN_OPTIONS="print_stacktrace=1")
    start = time.time()
    # Peak memory from wait4 of this very child.
    with open(err, "w") as ef:
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=ef, env=env)
        hung = False
        deadline = start + timeout
        while True:
            pid, status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if time.time() > deadline:
                p.kill()
                pid, status, usage = os.wait4(p.pid, 0)
                hung = True
                break
            time.sleep(0.2)
    wall = time.time() - start
    code = os.waitstatus_to_exitcode(status)
    text = open(err, errors="replace").read()
    sanitizer = sum(text.count(k) for k in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"))
    tr = open(trace, errors="replace").read().splitlines() if os.path.exists(trace) else []
    faults = [l for l in tr if " fault " in l and " fault runner " not in l]
    refused = sum(1 for l in tr if " fault runner " in l)
    end = tr[-1].split(" ", 1)[0] if tr else "-"
    return dict(level=level, code=code, hung=hung, sanitizer=sanitizer, faults=len(faults), first_fault=faults[0] if faults else "",
                refused=refused, peak_mb=usage.ru_maxrss / 1024, wall=wall, last=end)

print(f"soak: levels {levels}, {seconds:g} simulated s each, seed {seed}, {len(buttons)} buttons; logs in {out_dir}")
with ThreadPoolExecutor(parallel) as pool:
    results = list(pool.map(soak, levels))
bad = 0
print(f"{'level':>5} {'exit':>4} {'hang':>4} {'sanitizer':>9} {'faults':>6} {'refused':>7} {'peak MB':>8} {'wall s':>7} last trace time")
for r in results:
    # Exit 2 only from refused presses of hidden buttons is the random input, not the game.
    ok = not r["hung"] and r["sanitizer"] == 0 and r["faults"] == 0 and r["code"] in (0, 2)
    bad += not ok
    print(f"{r['level']:>5} {r['code']:>4} {'yes' if r['hung'] else 'no':>4} {r['sanitizer']:>9} {r['faults']:>6} {r['refused']:>7} "
          f"{r['peak_mb']:>8.0f} {r['wall']:>7.0f} {r['last']}" + ("" if ok else "   <-- " + (r["first_fault"] or "see stderr")))
sys.exit(1 if bad else 0)
PY
