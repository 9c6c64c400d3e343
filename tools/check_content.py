#!/usr/bin/env python3
"""Checks the shipped scenes' content; prints each fault and exits 1 if there is one.

- Every file a scene names (textures, clips, models) is in the content folder and reads as
  what it claims (a PNG, a WAV or OGG, a glTF binary).
- In the driving scene, at the start of each level: no solid object stands inside another's
  solid collider (buses on their start markers, parked cars, story props, buildings,
  barriers; pieces of one barrier line may touch), and every zone a bus drives into lies
  on its level's route.

    python3 tools/check_content.py [CONTENT_DIR]
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAGIC = {".png": [b"\x89PNG\r\n\x1a\n"], ".wav": [b"RIFF"], ".ogg": [b"OggS"], ".glb": [b"glTF"]}
ZONE_REACH = 7.0   # metres a zone's middle may lie from the route's lane


def files_named(scene):
    a = scene.get("assets", {})
    for group in ("textures", "clips", "models"):
        for name, item in a.get(group, {}).items():
            if isinstance(item, dict) and "file" in item:
                yield "assets/%s/%s" % (group, name), item["file"]


def check_files(content, scene_file, scene, faults):
    for where, f in files_named(scene):
        path = os.path.join(content, f)
        if not os.path.isfile(path):
            faults.append("%s: %s: file %s not found" % (scene_file, where, f))
            continue
        ext = os.path.splitext(f)[1].lower()
        with open(path, "rb") as fh:
            head = fh.read(8)
        if ext in MAGIC and not any(head.startswith(m) for m in MAGIC[ext]):
            faults.append("%s: %s: %s is not a %s file" % (scene_file, where, f, ext[1:]))


# ---------------------------------------------------------------- the driving scene

def yaw_of(o):
    return math.radians(o.get("rotation", [0, 0, 0])[1])


def compose(parent, o):
    """(x, z, yaw) of o's frame from its parent's (yaw-only rotations)."""
    px, pz, pyaw = parent
    x, _, z = o.get("position", [0, 0, 0])
    c, s = math.cos(pyaw), math.sin(pyaw)
    return px + x * c + z * s, pz - x * s + z * c, pyaw + yaw_of(o)


def boxes(o, frame, path, out, zones, top):
    """Solid collider footprints (oriented rectangles) and zones under o."""
    f = compose(frame, o)
    for c in o.get("components", []):
        t = c.get("type")
        if t in ("BoxCollider", "MeshCollider") and c.get("enabled", True):
            sx, sy, sz = c.get("size", [1, 1, 1])
            cx, cy, cz = c.get("center", [0, 0, 0])
            wx, wz, _ = compose(f, {"position": [cx, 0, cz]})
            rect = (wx, wz, f[2], sx / 2, sz / 2)
            if c.get("trigger"):
                if path.count("/") == 1:  # the level's own zones; deeper ones are walkers' marks
                    zones.append((path, rect))
            else:
                out.append((path, top, rect))
    for ch in o.get("children", []):
        boxes(ch, f, path + "/" + ch["name"], out, zones, top)


def corners(r):
    x, z, yaw, hx, hz = r
    c, s = math.cos(yaw), math.sin(yaw)
    return [(x + dx * c + dz * s, z - dx * s + dz * c) for dx, dz in ((hx, hz), (-hx, hz), (-hx, -hz), (hx, -hz))]


def overlap(a, b, margin=0.05):
    """Oriented rectangles overlapping by more than `margin` on every separating axis."""
    ca, cb = corners(a), corners(b)
    for r in (a, b):
        for ang in (r[2], r[2] + math.pi / 2):
            ax, az = math.sin(ang), math.cos(ang)
            pa = [x * ax + z * az for x, z in ca]
            pb = [x * ax + z * az for x, z in cb]
            if min(max(pa), max(pb)) - max(min(pa), min(pb)) <= margin:
                return False
    return True


def check_driving(scene_file, scene, faults):
    levels = [o for o in scene["objects"] if o["name"] == "levels"]
    starts = [o for o in scene["objects"] if o["name"] == "startposition"]
    buses = {}
    for holder in scene["objects"]:
        for ch in holder.get("children", []):
            if ch["name"] in ("bus", "mode2bus") and ch.get("tag") == "Player":
                buses[ch["name"]] = ch
    for k, lv in enumerate(levels):
        here = "levels" if k == 0 else "levels[%d]" % k
        root = (0.0, 0.0, 0.0)
        solids, zones = [], []
        for ch in lv.get("children", []):
            boxes(ch, compose(root, lv), here + "/" + ch["name"], solids, zones, ch["name"])
        # The level's bus on its start marker.
        bus = buses.get("bus" if k <= 4 else "mode2bus")
        if bus and k < len(starts):
            s = starts[k]
            frame = (s["position"][0], s["position"][2], yaw_of(s))
            for c in bus.get("components", []):
                if c.get("type") == "BoxCollider":
                    sx, _, sz = c["size"]
                    cx, _, cz = c.get("center", [0, 0, 0])
                    wx, wz, _ = compose(frame, {"position": [cx, 0, cz]})
                    solids.append((here + " bus at its start", "bus", (wx, wz, frame[2], sx / 2, sz / 2)))
        # Pairs of solids of different groups (a barrier line's pieces touch by design).
        for i in range(len(solids)):
            for j in range(i + 1, len(solids)):
                (pa, ta, ra), (pb, tb, rb) = solids[i], solids[j]
                if ta == tb:
                    continue
                if math.hypot(ra[0] - rb[0], ra[1] - rb[1]) > ra[3] + ra[4] + rb[3] + rb[4]:
                    continue
                if overlap(ra, rb):
                    faults.append("%s: %s stands inside %s at the start" % (scene_file, pa, pb))
        # Zones on the route.
        route = next((c for c in lv.get("children", []) if c["name"] == "route"), None)
        if route is None:
            faults.append("%s: %s has no route" % (scene_file, here))
            continue
        lvf = compose(root, lv)
        pts = [compose(lvf, p)[:2] for p in route.get("children", [])]
        for path, r in zones:
            d = min(math.hypot(r[0] - x, r[1] - z) for x, z in pts)
            if d > ZONE_REACH:
                faults.append("%s: zone %s lies %.1f m off the level's route" % (scene_file, path, d))


def main(argv):
    content = argv[0] if argv else os.path.join(ROOT, "content")
    faults = []
    scenes = os.path.join(content, "scenes")
    for name in sorted(os.listdir(scenes)):
        if not name.endswith(".json"):
            continue
        where = os.path.join("scenes", name)
        try:
            with open(os.path.join(scenes, name), encoding="utf-8") as f:
                scene = json.load(f)
        except ValueError as e:
            faults.append("%s: not valid JSON: %s" % (where, e))
            continue
        check_files(content, where, scene, faults)
        if scene.get("name") == "Gameplay":
            check_driving(where, scene, faults)
    for f in faults:
        print(f)
    print("content check: %d fault(s)" % len(faults), file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
