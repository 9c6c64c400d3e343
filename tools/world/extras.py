"""What rides along a level's route besides its road: the route arrows, the oncoming
traffic on its loop, and the checkpoints and collectibles the pick-ups switch on. Each
fills a game object that the scene tool has put under the level (at its origin)."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "audio"))
import clips as sound_clips  # noqa: E402  what each clip is made of

from .figures import thing
from .props import mesh, obj, part
from .route import LANE, SAMPLE

MATERIALS = {
    "coin": {"color": [1.0, 0.82, 0.1, 1]}, "gate": {"color": [0.1, 0.7, 0.9, 1]},
    "gatelit": {"color": [1.0, 1.0, 0.5, 1]},
    "magic": {"color": [0.8, 0.4, 1.0, 1]}, "boardsign": {"color": [0.1, 0.5, 0.9, 1]},
}

# Game object -> (level, kind, first s, last s, step)
ARROWS = {"lvl1arow": 0, "lvl2arow": 1, "lvl3arow": 2, "arowlvl4": 3, "arowlvl5": 4}
ROUTE_ARROWS = [5, 6, 7, 8, 9, 10, 11]        # levels whose arrows are always up
TRAFFIC = {"TRAFFIC": 3, "traffic4": 4}
COLLECTIBLES = {
    "lvl7chkpoints": (6, "coins", 190.0, 285.0, 15.0),
    "lvl8chkpoints": (7, "CheckPoints", 225.0, 285.0, 20.0),
    "lvl11chkpoints": (10, "Cp", 225.0, 285.0, 20.0),
    "lvl10chk": (9, "Cp2", 60.0, 300.0, 60.0),
}
MAGIC_LEVELS = {9: (90.0, 270.0, 90.0), 11: (255.0, 330.0, 25.0)}   # MagicScript sparkles, always up


def level_path(k):
    return "levels" if k == 0 else "levels[%d]" % k


def turn_marks(rt):
    marks = []
    for (a, b, ang, rad) in rt.bends:
        marks.append((max(5.0, a - 18.0), ang))
    for (a, b) in rt.straights:
        s = a + 25.0
        while s < b - 25.0:
            marks.append((s, 0.0))
            s += 60.0
    return sorted(marks)


def arrow_board(name, x, z, heading, turn):
    """A glowing arrow floating over the lane, pointing the way (turned towards a bend)."""
    yaw = math.degrees(heading) + (40.0 if turn > 0 else -40.0 if turn < 0 else 0.0)  # positive: right
    # The model floats 2.5 m up; lifted to 4.2 m, over the bus's windscreen line.
    return thing(name, "route_arrow", position=[x, 1.7, z], yaw=yaw)


def arrows(rt):
    kids = []
    for i, (s, turn) in enumerate(turn_marks(rt)):
        x, z, th = rt.pose(s, LANE)
        kids.append(arrow_board("arrow%d" % i, x, z, th, turn))
        # A painted arrow on the lane as well.
        px, pz, _ = rt.pose(s + 6.0, LANE)
        kids.append(obj("paint%d" % i, position=[px, 0.04, pz], rotation=[0, math.degrees(th), 0], children=[
            part("shaft", "plane", [0.5, 1, 3.0], "laneline", [0, 0, -0.8]),
            part("headl", "plane", [0.4, 1, 1.6], "laneline", [0.45, 0, 0.6], [0, -40, 0]),
            part("headr", "plane", [0.4, 1, 1.6], "laneline", [-0.45, 0, 0.6], [0, 40, 0])]))
    return kids


def traffic(k, rt, holder):
    """Cars driving towards the bus in the other lane, on a loop that goes back round
    behind the blocks: solid "fail" objects for a bus that strays across."""
    here = level_path(k) + "/" + holder
    pts = []
    s = rt.length + 40.0
    while s > -20.0:
        x, z, th = rt.pose(s, -LANE)
        pts.append((x, z))
        s -= 2 * SAMPLE
    for s in (-20.0, rt.length / 2, rt.length + 40.0):
        x, z, th = rt.pose(s, 95.0)
        pts.append((x, z))
    marks = [obj("w%d" % i, position=[x, 0.8, z]) for i, (x, z) in enumerate(pts)]
    lane = len(pts) - 3
    cars = []
    n = 5
    for c in range(n):
        start = int(lane * c / n)
        path = [here + "/lane/w%d" % ((start + 1 + j) % len(pts)) for j in range(len(pts))]
        x, z = pts[start]
        paint = "car%d" % (c % 4)
        cars.append(obj("fail", position=[x, 0.8, z], components=[
            {"type": "Rigidbody", "kinematic": True},
            {"type": "MeshCollider", "mesh": "cube", "size": [1.8, 1.6, 4.3]},
            {"type": "WaypointMover", "path": path, "speed": 9, "loop": True}], children=[
            part("body", "cube", [1.8, 0.8, 4.3], paint, [0, 0.75 - 0.8, 0]),
            part("cabin", "cube", [1.6, 0.7, 2.3], "carglass", [0, 1.5 - 0.8, -0.2]),
            part("lights", "cube", [1.4, 0.15, 0.05], "headlamp", [0, 0.8 - 0.8, 2.16])]))
    return [obj("lane", children=marks)] + cars


def collectibles(k, rt, holder, kind, s0, s1, step, sound):
    here = level_path(k) + "/" + holder
    kids = []
    s, i = s0, 0
    while s <= s1 + 1e-6:
        x, z, th = rt.pose(s, LANE)
        yaw = [0, math.degrees(th), 0]
        name = "%s%d" % (kind.lower(), i)
        me = here + "/" + name
        if kind == "coins":
            kids.append(obj(name, position=[x, 1.4, z], rotation=yaw, components=[
                {"type": "SphereCollider", "trigger": True, "radius": 1.2},
                {"type": "checkpoints", "coinsound": sound}], children=[
                thing("token", "collectible_coin", position=[0, -1.4, 0], yaw=90,
                      components=[{"type": "Animator", "loop": True, "keys": [
                          {"time": 0.5 * j, "rotation": [0, 90 + 120 * j, 0]} for j in range(4)]}])]))
        elif kind == "magic":
            kids.append(obj(name, position=[x, 0, z], rotation=yaw, components=[
                {"type": "BoxCollider", "trigger": True, "size": [6, 4, 2], "center": [0, 2, 0]},
                {"type": "MagicScript", "magic": me + "/sparkle"}], children=[
                obj("sparkle", active=False, components=[
                    {"type": "ParticleEffect", "effect": "sparkle", "count": 140, "size": 0.22, "radius": 2.6,
                     "height": 4.5, "period": 2.2, "color": [0.85, 0.55, 1.0, 1]}]),
                part("ring", "cylinder", [4.5, 0.05, 4.5], "magic", [0, 0.05, 0])]))
        else:
            # A gate over the lane: posts, a lit bar, and the burst of stars when driven through.
            gate = [thing("gate", "checkpoint_gate", position=[LANE, 0, 0])]
            burst = obj("burst", active=False, position=[0, 2.5, 0], components=[
                {"type": "ParticleEffect", "effect": "burst", "count": 180, "size": 0.3, "radius": 4.0,
                 "height": 1.0, "period": 1.6, "color": [1.0, 0.92, 0.4, 1]}])
            if kind == "CheckPoints":
                comps = [{"type": "CapsuleCollider", "trigger": True, "radius": 2.4, "height": 5, "center": [0, 2.5, 0]},
                         {"type": "CheckPoints", "checkPoint": me + "/marker", "effect": me + "/burst"}]
                kids.append(obj(name, position=[x, 0, z], rotation=yaw, components=comps,
                                children=[obj("marker", children=gate), burst]))
            else:
                comps = [{"type": "BoxCollider", "trigger": True, "size": [5, 4.5, 1.5], "center": [0, 2.25, 0]},
                         {"type": kind, "coinsStars": me + "/burst", "checkPoints": me + "/marker"}]
                kids.append(obj(name, position=[x, 0, z], rotation=yaw, components=comps,
                                children=[obj("marker", children=[obj("top", children=gate)]), burst]))
        s += step
        i += 1
    return kids


def fill(scene, levels, routes):
    """Fills the arrows, traffic and collectibles of every level; the objects must be under
    their level (see the scene tool's lay_out)."""
    scene["assets"]["materials"].update(MATERIALS)
    by_level = {k: {c["name"]: c for c in lv.get("children", [])} for k, lv in enumerate(levels)}
    for name, k in ARROWS.items():
        by_level[k][name].setdefault("children", []).extend(arrows(routes[k]))
    for k in ROUTE_ARROWS:
        levels[k]["children"].append(obj("arrows", children=arrows(routes[k])))
    for name, k in TRAFFIC.items():
        by_level[k][name].setdefault("children", []).extend(traffic(k, routes[k], name))
    for name, (k, kind, s0, s1, step) in COLLECTIBLES.items():
        holder = by_level[k][name]
        sound = level_path(k) + "/" + name + "/coinsound"
        if kind == "coins":
            holder.setdefault("children", []).append(obj("coinsound", components=[
                {"type": "AudioSource", "clip": "coin"}]))
        holder.setdefault("children", []).extend(collectibles(k, routes[k], name, kind, s0, s1, step, sound))
    for k, (s0, s1, step) in MAGIC_LEVELS.items():
        levels[k]["children"].append(obj("magic", children=collectibles(k, routes[k], "magic", "magic", s0, s1, step, None)))
    scene["assets"]["clips"]["coin"] = sound_clips.asset("coin")
