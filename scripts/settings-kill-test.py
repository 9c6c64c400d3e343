#!/usr/bin/env python3
"""Kill -9 test of the settings store's save latency.

A writer (build/tests/settings-writer) sets a counter every few milliseconds and prints
each value with the moment its set returned; it is killed with SIGKILL at a random
moment. The file left must hold a value at least as new as any acknowledged more than
BOUND before the kill, where BOUND is 250 ms plus the longest save (write, fsync, rename,
folder fsync) measured on the same folder during the run. Reports the oldest loss seen.

    scripts/settings-kill-test.py [--trials 200] [--writer build/tests/settings-writer] [--dir DIR]
"""
import argparse, json, os, random, shutil, signal, subprocess, sys, tempfile, time

ap = argparse.ArgumentParser()
ap.add_argument("--trials", type=int, default=200)
ap.add_argument("--writer", default="build/tests/settings-writer")
ap.add_argument("--dir", default=None, help="data folder (default: a new one under build/, on the disk)")
ap.add_argument("--seed", type=int, default=None)
args = ap.parse_args()
seed = args.seed if args.seed is not None else int(time.time())
rng = random.Random(seed)
base = args.dir or tempfile.mkdtemp(prefix="settings-kill-", dir="build" if os.path.isdir("build") else None)
os.makedirs(base, exist_ok=True)

def probe_save(folder):
    """One save as the store does it; returns its seconds."""
    t = time.monotonic()
    tmp = os.path.join(folder, "probe.tmp")
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    os.write(fd, b"{" + b" " * 200 + b"}\n")
    os.fsync(fd)
    os.close(fd)
    os.rename(tmp, os.path.join(folder, "probe.json"))
    dfd = os.open(folder, os.O_RDONLY)
    os.fsync(dfd)
    os.close(dfd)
    return time.monotonic() - t

probe_dir = os.path.join(base, "probe")
os.makedirs(probe_dir, exist_ok=True)
saves = []
worst_loss = 0.0  # seconds between the oldest lost ack and the kill
losses = 0
failures = []
for trial in range(args.trials):
    saves.append(probe_save(probe_dir))
    data = os.path.join(base, "data")
    w = subprocess.Popen([args.writer, data], stdout=subprocess.PIPE, text=True)
    assert w.stdout.readline().strip() == "ready"
    time.sleep(rng.uniform(0.05, 1.2))
    kill_ns = time.monotonic_ns()
    w.send_signal(signal.SIGKILL)
    out, _ = w.communicate()
    acks = [(int(a), int(b)) for _, a, b in (l.split() for l in out.splitlines() if l.startswith("ack ") and len(l.split()) == 3)]
    with open(os.path.join(data, "settings.json")) as f:
        stored = json.load(f)["values"].get("counter", {}).get("int", 0) if os.path.exists(os.path.join(data, "settings.json")) else 0
    lost = [ns for n, ns in acks if n > stored]
    if lost:
        losses += 1
        age = (kill_ns - min(lost)) / 1e9
        worst_loss = max(worst_loss, age)
        failures.append((trial, age))
    saves.append(probe_save(probe_dir))

bound = 0.25 + max(saves)
beyond = [(t, a) for t, a in failures if a > bound]
saves.sort()
print(f"settings kill test: {args.trials} kills, seed {seed}, folder {base}")
print(f"  saves measured: median {saves[len(saves)//2]*1000:.1f} ms, max {saves[-1]*1000:.1f} ms; bound 250 ms + max = {bound*1000:.0f} ms")
print(f"  kills that lost the latest values: {losses}; oldest lost value acknowledged {worst_loss*1000:.0f} ms before the kill")
ages = sorted(a for _, a in failures)
if ages:
    pick = lambda q: ages[min(len(ages) - 1, int(q * len(ages)))] * 1000
    print(f"  age of the oldest lost value: median {pick(0.5):.0f} ms, 90% {pick(0.9):.0f} ms, 99% {pick(0.99):.0f} ms, max {ages[-1]*1000:.0f} ms")
    typical = 0.25 + saves[len(saves) // 2]
    print(f"  losses older than 250 ms + the median save ({typical*1000:.0f} ms): {sum(a > typical for a in ages)}")
print(f"  losses beyond the bound: {len(beyond)}" + (f" (trials {beyond[:10]})" if beyond else ""))
if not args.dir:
    shutil.rmtree(base, ignore_errors=True)
sys.exit(1 if beyond else 0)
