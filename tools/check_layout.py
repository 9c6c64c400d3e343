#!/usr/bin/env python3
"""Checks the source tree's layout rules; prints each breach and exits 1 if there is one.

- An engine module includes only itself and the modules below it:
    core < assets < sequence < scene < content < {components, ui, services, physics}
         < systems < runner
  (the four of one level do not include each other).
- Nothing in engine/ includes game/, platform/ or app/; nothing in game/ includes platform/ or app/.
- A game folder includes engine/, its own folder and game/session/ only; game/session/
  includes engine/ and itself only.
- No two tracked paths are equal when case is ignored (clones on case-insensitive file
  systems would break).
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RANK = {"core": 0, "assets": 1, "sequence": 2, "scene": 3, "content": 4,
        "components": 5, "ui": 5, "services": 5, "physics": 5, "systems": 6, "runner": 7}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def tracked_files():
    out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                         cwd=ROOT, capture_output=True, text=True, check=True).stdout
    # A path with a merge conflict is listed once per side: take each path once.
    return sorted({p for p in out.splitlines() if os.path.exists(os.path.join(ROOT, p))})


def breach(path, inc):
    top, _, rest = path.partition("/")
    itop, _, irest = inc.partition("/")
    if top == "engine":
        mod = rest.split("/")[0]
        if itop in ("game", "platform", "app"):
            return "the engine includes " + itop + "/"
        if itop == "engine":
            imod = irest.split("/")[0]
            if imod not in RANK:
                return "unknown engine module " + imod
            if mod != imod and RANK[imod] >= RANK[mod]:
                return f"engine/{mod} includes engine/{imod}, which is not below it"
    if top == "game":
        if itop in ("platform", "app"):
            return "the game includes " + itop + "/"
        if itop == "game":
            folder, ifolder = rest.split("/")[0], irest.split("/")[0]
            if ifolder not in (folder, "session"):
                return f"game/{folder} includes game/{ifolder} (game folders meet in game/session/)"
    return None


def main():
    files = tracked_files()
    problems = []
    seen = {}
    for p in files:
        key = p.lower()
        if key in seen:
            problems.append(f"{p}: equals {seen[key]} when case is ignored")
        seen[key] = p
    for p in files:
        if not p.endswith((".h", ".cpp")) or not p.startswith(("engine/", "game/")):
            continue
        with open(os.path.join(ROOT, p), encoding="utf-8") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            why = breach(p, m.group(1))
            if why:
                line = text.count("\n", 0, m.start()) + 1
                problems.append(f"{p}:{line}: {why}")
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
