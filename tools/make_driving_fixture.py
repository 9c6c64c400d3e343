#!/usr/bin/env python3
"""Builds the driving scene "Gameplay" from the level manager's own slot list.

    python3 tools/make_driving_fixture.py            writes tests/fixtures/driving/Gameplay.json
    python3 tools/make_driving_fixture.py --content  also writes content/scenes/Gameplay.json
    python3 tools/make_driving_fixture.py --check    fails (exit 1) when a committed file is stale

The slot list is read from the list VELMORA_LEVEL_SLOTS in game/session/LevelSlots.h, which
also declares the level manager's members, so the scene never drifts from the class. Every
slot is filled by a root object named as the slot; an array slot's entries are root siblings sharing its name ("levels", "levels[1]", ...).

The test fixture is plain: objects, the child paths the driving code addresses, and the
components those paths need. The shipped scene adds a road, buildings, renderers and an
interface of buttons on a 1280 x 720 canvas, so the level can be played in the runner and
in the window.

Other folders extend both scenes without editing this tool: every file
tests/fixtures/driving/extra/*.json (fixture) or tools/gameplay_extra/*.json (shipped
scene), taken in name order, is an object
    {"objects":    [ ...scene objects added at the root... ],
     "components": [ {"path": "bus", "components": [ {"type": "Gameplay"} ]} ],
     "children":   [ {"path": "bus/child2", "objects": [ ... ]} ]}
merged into the generated scene. Only the standard library is used.
"""

import argparse
import copy
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world import build as world  # noqa: E402
from world import figures as world_figures  # noqa: E402
from world import props as world_props  # noqa: E402
from world.route import LANE, route  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "audio"))

import clips as sound_clips  # noqa: E402  what each clip is made of
from lines import panel_texts  # noqa: E402  the words of the dialogue panels, which the voices speak
HEADER = os.path.join(ROOT, "game", "session", "LevelSlots.h")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "driving", "Gameplay.json")
FIXTURE_EXTRA = os.path.join(ROOT, "tests", "fixtures", "driving", "extra")
CONTENT = os.path.join(ROOT, "content", "scenes", "Gameplay.json")
CONTENT_EXTRA = os.path.join(ROOT, "tools", "gameplay_extra")

LEVELS = 12

# Entries of each array slot. An array slot missing here is an error, so a new one gets
# a deliberate length.
ARRAY_LENGTHS = {"levels": LEVELS, "startposition": LEVELS, "bus": 1, "bgmusic": 3, "pos": 2, "pos2": 4}
TEXTURES_PER_ARRAY = 3

# The shipped buses' handling (measured by bench/handling_probe).
BUS_HANDLING = {"maxSpeed": 80, "reverseSpeed": 12, "motorTorque": 5400, "brakeTorque": 8000,
                "idleBrake": 600, "maxSteer": 45, "steerFade": 35, "massHeight": 1.4}
BUS_DAMPER = 38000
# The player's buses are models of tools/models/bus.py, built on the rig's wheels (0.55 m at
# x ±1.2, z ±3.6). Their front door hinges at its front edge on the right; the bus camera
# is the driver's eye.
BUS_LOOK = {"bus": {"model": "bus_city", "hinge": [1.275, 0.0, 5.55], "eye": [-0.575, 2.25, 4.75]},
            "mode2bus": {"model": "bus_coach", "hinge": [1.275, 0.0, 5.65], "eye": [-0.575, 2.95, 4.9]}}
DOOR_OPEN = -90  # swung out, towards the kerb (the scene's +X is the bus's right)
# The door's swing once a stop wakes its animator: open in a second, held open, shut in
# 0.8 s; shut 7.3 s after, before the stops of either mode put the closed door back (7.5 s
# after, at the earliest).
DOOR_HOLD, DOOR_SHUT = 6.5, 7.3
BUS_GRIP_FRONT, BUS_GRIP_REAR = 0.55, 0.65

# Slot objects that are on when the scene starts; every other slot object starts off.
ACTIVE_AT_START = {"bus", "mode2bus", "lelcam1", "lvl6strtcam"}

# Objects the intros animate: their animator starts disabled, the game enables it.
ANIMATED = {"bustationdoor", "bustationdoor2", "bus1", "lvl5hotball", "buslvl2"}

ENTRY = re.compile(r"X\((Slot|SlotArray|Ref<(\w+)>|AssetRef<(\w+)>|AssetArray<(\w+)>|std::vector<(\w+)>),\s*(\w+)\)")


class FixtureError(Exception):
    pass


def read_slots(header_path):
    """Returns [(name, kind, param)] in the order of the list VELMORA_LEVEL_SLOTS; kind is
    slot, array, ref, asset, assets or records."""
    with open(header_path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"#define VELMORA_LEVEL_SLOTS\(X\)((?:[^\n]*\\\n)*[^\n]*)", text)
    if not m:
        raise FixtureError(header_path + ": no list VELMORA_LEVEL_SLOTS")
    slots = []
    for d in ENTRY.finditer(m.group(1)):
        typ = d.group(1)
        if typ == "Slot":
            kind, param = "slot", None
        elif typ == "SlotArray":
            kind, param = "array", None
        elif d.group(2):
            kind, param = "ref", d.group(2)
        elif d.group(3):
            kind, param = "asset", d.group(3)
        elif d.group(4):
            kind, param = "assets", d.group(4)
        else:
            kind, param = "records", d.group(5)
        slots.append((d.group(6), kind, param))
    if not slots:
        raise FixtureError(header_path + ": no slot declarations found")
    return slots


def obj(name, active=None, components=None, children=None, tag=None, position=None, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def animator(enabled=False):
    return {"type": "Animator", "enabled": enabled}


def numbered_children(count, active=True, extra=None):
    """child0 .. child{count-1}; `extra` maps an index to (active, components, children)."""
    extra = extra or {}
    out = []
    for k in range(count):
        a, comps, kids = extra.get(k, (active, None, None))
        out.append(obj("child%d" % k, active=a, components=comps, children=kids))
    return out


def bus_children():
    # child 0: shown when a level ends; child 1: shown for 3 s at the hand-over; child 2:
    # the body, whose child 0 holds the first-mode door (9), closed door (10) and seated
    # passengers (0), and whose children 1 and 2 are the second-mode door and closed door,
    # child 5 the bus camera; children 3 and 7 swap when passengers have left.
    inner = numbered_children(11, extra={
        0: (False, None, None),
        9: (False, [animator()], None),
        10: (True, None, None),
    })
    body = numbered_children(6, extra={
        0: (True, None, inner),
        1: (False, [animator()], None),
        2: (True, None, None),
        5: (False, None, None),
    })
    return numbered_children(8, extra={
        0: (False, None, None),
        1: (False, None, None),
        2: (True, None, body),
        7: (False, None, None),
    })


def bus_object(name, position):
    return obj(name, active=True, tag="Player", position=position, components=[
        {"type": "Rigidbody", "mass": 12000, "drag": 0.01},
        {"type": "BoxCollider", "size": [2.6, 3.2, 11.0], "center": [0, 1.6, 0]},
        {"type": "VehicleController", "camera": "drivecam"},
        {"type": "Player", "loadWayPoints": ["loadpoint0", "loadpoint1"]},
    ], children=bus_children())


def entry_path(name, k):
    return name if k == 0 else "%s[%d]" % (name, k)


def start_pose(k):
    return [40.0 * k, 0.0, 25.0 * k + 5.0], [0.0, 15.0 * k, 0.0]


def build_fixture(slots):
    """The test fixture: every slot filled, the addressed child paths, no decoration."""
    fields = {}
    roots = []
    assets = {"materials": {}, "textures": {}, "clips": {}}
    slot_roots = []  # slot objects, in declaration order

    def plain(name, k=None):
        active = name in ACTIVE_AT_START and not k
        comps, kids = None, None
        if name in ANIMATED:
            comps = [animator()]
        if name == "allsounds":
            kids = [obj("child0", active=True), obj("child1", active=False)]
        elif name == "levels":
            kids = [obj("child0", active=True, children=[obj("child0", active=True, components=[animator()])])]
        elif name == "drivecam":
            comps = [{"type": "ChaseCamera", "target": "bus", "distance": 12, "height": 3}]
            kids = [obj("child0", active=True, children=[obj("child0", active=True,
                                                              components=[{"type": "Camera", "depth": 1}])])]
        elif name == "buslvl2":
            kids = [obj("child0", active=True)] + [obj("child%d" % c, active=False) for c in (1, 2, 3)]
        elif name == "CUTSEEN3":
            kids = [obj("child0", active=True, components=[animator()])]
        elif name in ("bus1", "bus2"):
            comps = (comps or []) + [{"type": "WaypointMover", "enabled": False, "speed": 8,
                                      "path": [name + "way0", name + "way1"]}]
        return obj(name, active=active, components=comps, children=kids)

    for name, kind, param in slots:
        if kind == "slot":
            if name == "mode2bus":
                slot_roots.append(bus_object(name, [-8.0, 0.0, -30.0]))
            else:
                slot_roots.append(plain(name))
            fields[name] = name
        elif kind == "array":
            if name not in ARRAY_LENGTHS:
                raise FixtureError("array slot %s has no length in ARRAY_LENGTHS" % name)
            n = ARRAY_LENGTHS[name]
            for k in range(n):
                if name == "bus":
                    o = bus_object(name, [8.0 + 6.0 * k, 0.0, -30.0])
                    if k:
                        o["active"] = False
                elif name == "startposition":
                    p, r = start_pose(k)
                    o = obj(name, active=False, position=p, rotation=r)
                elif name in ("pos", "pos2"):
                    base = 1000.0 if name == "pos" else 2000.0
                    o = obj(name, active=False, position=[base + 50.0 * k, 0.0, 10.0 * k],
                            rotation=[0.0, 30.0 * (k + 1), 0.0])
                else:
                    o = plain(name, k)
                slot_roots.append(o)
            fields[name] = [entry_path(name, k) for k in range(n)]
        elif kind == "ref":
            slot_roots.append(obj(name, active=False, components=[ref_component(param)]))
            fields[name] = name
        elif kind == "asset":
            if param != "Material":
                raise FixtureError("asset slot %s of kind %s is not handled" % (name, param))
            assets["materials"][name] = material_asset(name)
            fields[name] = name
        elif kind == "assets":
            if param != "Texture":
                raise FixtureError("asset array %s of kind %s is not handled" % (name, param))
            names = ["%s_%d" % (name, k) for k in range(TEXTURES_PER_ARRAY)]
            for k, t in enumerate(names):
                assets["textures"][t] = texture_asset(name, k)
            fields[name] = names
        elif kind == "records":
            if param != "LevelInfo":
                raise FixtureError("record list %s of %s is not handled" % (name, param))
            fields[name] = [{"level": entry_path("levels", k), "playerSpawnPoint": entry_path("startposition", k),
                             "passengers": "levelpassengers%d" % k, "closeGateWait": 1.5} for k in range(LEVELS)]
        else:
            raise FixtureError("unknown slot kind " + kind)

    manager = {"type": "Gamemanager"}
    manager.update(fields)
    roots.append(obj("GameManager", active=True, components=[manager]))
    roots.append(obj("CallAds", active=True, components=[{"type": "CallAds"}]))
    roots.extend(slot_roots)
    # Markers the slot objects point at.
    roots.append(obj("loadpoint0", position=[6.0, 0.0, -28.0]))
    roots.append(obj("loadpoint1", position=[7.0, 0.0, -29.0]))
    for b in ("bus1", "bus2"):
        roots.append(obj(b + "way0", position=[0.0, 0.0, 100.0]))
        roots.append(obj(b + "way1", position=[0.0, 0.0, 200.0]))
    for k in range(LEVELS):
        roots.append(obj("levelpassengers%d" % k, active=False))
    return {"format": "velmora-scene/1", "name": "Gameplay", "objects": roots, "assets": assets}


def ref_component(kind):
    if kind == "Text":
        return {"type": "Text", "text": "", "rect": [1140, 20, 120, 40]}
    if kind == "Camera":
        return {"type": "Camera", "far": 1000}
    return {"type": kind}


SKY = {
    "darksky": {"top": [0.15, 0.17, 0.22], "horizon": [0.35, 0.37, 0.42]},
    "nightsky": {"top": [0.02, 0.03, 0.1], "horizon": [0.1, 0.1, 0.25]},
    "dayskybox": {"top": [0.3, 0.5, 0.9], "horizon": [0.8, 0.9, 1.0]},
    "dayskybox2": {"top": [0.45, 0.6, 0.95], "horizon": [0.95, 0.85, 0.7]},
}


def material_asset(name):
    if name in SKY:
        return {"sky": SKY[name]}
    suffix = name[len("floormat"):] if name.startswith("floormat") else ""
    return {"color": [1, 1, 1, 1], "texture": "floortextures%s_0" % suffix}


def texture_asset(array, k):
    shades = [[0.35, 0.35, 0.37], [0.45, 0.4, 0.3], [0.3, 0.42, 0.28]]
    return {"checker": [shades[k % len(shades)], [0.2, 0.2, 0.2]], "size": 64}


# ---------------------------------------------------------------- merging extensions

def find_path(objects, path, where):
    """Resolves "a/b[1]/c" among root objects, as scene paths do."""
    level = objects
    found = None
    for seg in path.split("/"):
        m = re.fullmatch(r"([^\[\]]+)(?:\[(\d+)\])?", seg)
        if not m:
            raise FixtureError("%s: bad path segment %r in %r" % (where, seg, path))
        name, nth = m.group(1), int(m.group(2) or 0)
        same = [o for o in level if o.get("name") == name]
        if nth >= len(same):
            raise FixtureError("%s: no object at %r" % (where, path))
        found = same[nth]
        level = found.setdefault("children", [])
    return found


def merge_extras(scene, folder):
    if not os.path.isdir(folder):
        return
    for fname in sorted(os.listdir(folder)):
        if not fname.endswith(".json"):
            continue
        where = os.path.relpath(os.path.join(folder, fname), ROOT)
        with open(os.path.join(folder, fname), encoding="utf-8") as f:
            try:
                extra = json.load(f)
            except ValueError as e:
                raise FixtureError("%s: not valid JSON: %s" % (where, e))
        if not isinstance(extra, dict):
            raise FixtureError(where + ": expected a JSON object")
        unknown = set(extra) - {"objects", "components", "children", "assets"}
        if unknown:
            raise FixtureError("%s: unknown field(s) %s" % (where, ", ".join(sorted(unknown))))
        scene["objects"].extend(copy.deepcopy(extra.get("objects", [])))
        for entry in extra.get("components", []):
            target = find_path(scene["objects"], entry["path"], where)
            target.setdefault("components", []).extend(copy.deepcopy(entry["components"]))
        for entry in extra.get("children", []):
            target = find_path(scene["objects"], entry["path"], where)
            target.setdefault("children", []).extend(copy.deepcopy(entry["objects"]))
        for group, items in extra.get("assets", {}).items():
            scene["assets"].setdefault(group, {}).update(copy.deepcopy(items))
    prune_empty_children(scene["objects"])


def prune_empty_children(objects):
    for o in objects:
        if "children" in o:
            if o["children"]:
                prune_empty_children(o["children"])
            else:
                del o["children"]


# ---------------------------------------------------------------- the shipped scene

def build_content(slots):
    """The shipped driving scene: the fixture's objects and slots, dressed as a level."""
    scene = build_fixture(slots)
    dress(scene)
    return scene


# Objects the shipped scene has on at its start (the fixture starts them off): the intro
# set-ups and props the intros switch off, the day city, the first-mode music and HUD
# groups the second mode switches off, and the first music track of the rotation.
CONTENT_ON = ["seen1", "damybus", "buspassengers", "TRAFFIC", "lvl2cutseen", "buslvl2", "lvl4cutseen", "traffic4",
              "bustationdoor2", "damybus26lvl", "lvl11cutseen", "lvl11cam1", "cityenvironmentcityday",
              "gameplaymusic", "mode1", "mission", "cammode1", "allsounds", "mcamera", "daybtn"]

# Which ground materials each level's road uses (the ones its intro draws).
LEVEL_GROUND = {0: [1, 2, 3], 1: [4, 5, 6], 2: [7, 8, 9], 3: [10, 11, 12], 4: [1, 2, 3]}

# Interface panels: slot -> (rect x, y, w, h; colour; text).
DIALOGUE = panel_texts()
# Who says each line of the story panels.
SPEAKERS = {
    "pnl8": "Phone", "lvl1pnl1": "Driver", "lvl1pnl2": "Bus dealer", "lvl1pnl3": "Driver", "lvl1pnl4": "Bus dealer",
    "lvl1pnl5": "Driver", "pnl9": "Bus dealer", "wi8pnl": "Bus dealer", "lvl1pnl6": "Bus dealer", "lvl1pnl7": "Driver",
    "lvl2pnl1": "Driver", "lvl2pnl2": "Bus dealer", "lvl4pnl": "Driver", "lvl4pnl2": "Driver", "fillerbar": "Fuel station",
    "brisvanepnl": "Passenger",
}
PANELS = {
    "instructionpnllvl1": "Start the engine, fasten the seat belt and drive to the finish.",
    "instructionpnllvl2": "Take the new bus to the customer.",
    "instructionpnllvl3": "Start the engine and follow the arrows.",
    "instructionpnllvl4": "Drive the full bus to the terminal.",
    "pausepanal": "Paused", "splashpnl": "Velmora Bus", "loading": "Loading...",
    "failpanal": "Level failed", "victorypanal": "Well done!", "completepnal2": "Level complete",
    "comercialpnl": "Advertisement", "comercialpnl2": "Advertisement", "newcomercialpnl": "Advertisement",
    "rainsrted": "Rain has started", "snowfallstrted": "Snowfall has started",
    "beautifulweather": "What a beautiful night", "timerclock": "Get ready", "gobtn": "GO!",
    "strtjourneypnl": "Start the journey", "BlackScreen": "",
}
# The engine-start button takes the instruction panel down with it: the player has read it.
INSTRUCTION_PANELS = ["instructionpnllvl1", "instructionpnllvl2", "instructionpnllvl3", "instructionpnllvl4"]
# Voices and sounds: slots whose object plays its clip of the same name.
SOUNDS = ["hellosir", "hisir", "orderdbus", "showroom", "justcome", "likethebus", "itssame", "ringingsound",
          "waitingsound", "fewmoments", "puncture", "okay", "busoutofcontrol", "dontpanic", "petrolneed", "filltank",
          "sound1", "sound2", "sound3", "timersound", "congsound", "seatbeltsound", "doorclosed", "doorclosed1",
          "dooropn", "dooropnsound1", "passangerwaitin", "dontstopbus", "horrible", "amazingplace", "amazingview",
          "lookingwowsound", "animalsound", "stonesound", "sabzisound", "arivalsound", "oyebhai", "winsound", "clap",
          "losssound", "nightsound", "crowd"]
MUSIC = ["gameplaymusic", "gameplaymusic2", "nightmusic", "mode3music", "bgmusic"]
# Cameras of the intros and cutscenes render above the chase camera (depth 1); the two
# left on when an intro hands over render below it, so the driving view wins.
CAMERAS_ABOVE = ["lelcam1", "lvecam2", "lvlcam3", "lvelcam4", "lvlcam5", "lvl6strtcam", "lvl11cam1", "lvl2cam3",
                 "lvl5cutseencam", "lvl6cutseencam", "lvl6cutssencam2", "lvl6cutseen3cam", "lvl6camgirlboye",
                 "lvl8anicam", "lvl9anicam", "lvl9cam2", "lvl10cam", "lvl10cam2", "lvl11cam", "pick1cam", "pick1cam2"]
CAMERAS_BELOW = ["lvlcam6", "lvl2cam2"]


# Camera -> (level, z along the level's road that the shot looks at, then the camera's
# offset: to the side, up, back along the road).
CAMERA_SHOTS = {
    # Level 0's intro: the order on the phone, the showroom, the new bus.
    "lelcam1": (0, 0.0, 14.0, 6.0, 10.0), "lvecam2": (0, 0.0, -12.0, 4.0, 6.0),
    "lvlcam3": (0, 0.0, 8.0, 3.0, -12.0), "lvelcam4": (0, 0.0, -6.0, 10.0, 16.0),
    "lvlcam5": (0, 0.0, 10.0, 2.5, 8.0), "lvlcam6": (0, 0.0, 0.0, 8.0, 22.0),
    "lvl2cam2": (1, 0.0, 12.0, 5.0, 12.0), "lvl2cam3": (1, 150.0, 14.0, 6.0, 10.0),
    "lvl5cutseencam": (4, 150.0, 14.0, 6.0, 10.0),
    "lvl6strtcam": (5, 0.0, 14.0, 6.0, 10.0), "lvl6camgirlboye": (5, 90.0, 12.0, 4.0, 8.0),
    "lvl6cutseencam": (5, 130.0, 14.0, 6.0, 10.0), "lvl6cutssencam2": (5, 170.0, -14.0, 6.0, 10.0),
    "lvl6cutseen3cam": (5, 290.0, 14.0, 8.0, 12.0),
    "lvl8anicam": (7, 150.0, 14.0, 6.0, 10.0), "lvl9cam2": (8, 150.0, -14.0, 6.0, 10.0),
    "lvl9anicam": (8, 350.0, 14.0, 8.0, 12.0), "lvl10cam": (9, 150.0, 14.0, 6.0, 10.0),
    "lvl10cam2": (9, 350.0, -14.0, 8.0, 12.0), "lvl11cam1": (10, 0.0, 14.0, 6.0, 10.0),
    "lvl11cam": (10, 150.0, 14.0, 6.0, 10.0),
}


# Bus stops of the shipped levels: level -> (block flag, z of the stop along the road) for
# the pick-up and, where the level ends at a drop-off, the same for the drop-off. Each
# pick-up block has its own group of walkers (a slot of the level manager), so a group
# belongs to one level; the drop-off walkers are the level's `levelpassengersK`.
TASK_STOPS = {
    2: [("pickTrigger", 240.0, "waypoints"), ("dropTrigger", 300.0, None)],
    6: [("pickTrigger1", 170.0, "waypoints1"), ("dropTrigger2", 300.0, None)],
    7: [("pickTrigger4", 200.0, "waypoints4"), ("dropTrigger2", 300.0, None)],
    10: [("pickTrigger2", 200.0, "waypoints2"), ("dropTrigger2", 300.0, None)],
    11: [("pickTrigger3", 230.0, "waypoints3")],
}
# Where things stand at a stop, in road coordinates (x to the road's left, z along the
# route) from the stop's z: the bus parks in a bay on the right 8 m past the zone's middle;
# its doors are on its right near the front, the shelter on that side of the road.
STOP_PARK = 8.0
BAY_X = -3.0
DOOR_X = BAY_X - 1.9             # where people step in and out, just off the bus's side
SHELTER_X = -8.5
# The middle of the front door from the bus's middle (the hinge of BUS_LOOK less half a leaf).
DOOR_Z = {"bus": 4.95, "mode2bus": 5.2}
# A stop wakes the door 3.5 s after the bus drives in and starts its people walking 5 s
# after: boarding passengers must be in before the door starts to shut (BOARD_BY seconds
# into their walk); the alighting ones walk as long as the level flow waits for them.
BOARD_BY = 3.5 + DOOR_HOLD - 5.0
ALIGHT_TIME = {"bus": 8.0, "mode2bus": 6.0}
WALK_PACE = 1.25                 # metres a second
WALKER_RADIUS = 0.3              # their capsules
MARKER = (0.5, 0.5)              # half the width and depth of a way marker
DOOR_MARKER = (0.2, 0.5)         # the door's marker is thin across, so they step up to the bus
TURNING = 6.0                    # the walkers' turning rate (the default)


def walk_time(start, yaw, markers, pace, dt=1.0 / 60.0):
    """Seconds a walker takes, as the walkers' script moves it, from `start` [x, z] (x to
    the road's left) facing `yaw` (degrees, positive to the right) until it enters the last
    of `markers` [([x, z], (half x, half z))]: it turns towards its current marker at the
    turning rate and walks on; touching a marker moves it on to the next."""
    x, z = start
    th = math.radians(yaw)
    target, latched, t = 0, False, 0.0
    while t < 60.0:
        (tx, tz), _ = markers[target]
        want = math.atan2(-(tx - x), tz - z)       # heading to the right of +z
        th += ((want - th + math.pi) % (2 * math.pi) - math.pi) * min(1.0, dt * TURNING)
        x -= math.sin(th) * pace * dt
        z += math.cos(th) * pace * dt
        t += dt
        touching = any(math.hypot(max(abs(x - cx) - hx, 0.0), max(abs(z - cz) - hz, 0.0)) < WALKER_RADIUS
                       for (cx, cz), (hx, hz) in markers)
        if touching and not latched:
            if target + 1 == len(markers):
                return t
            target += 1
        latched = touching
    raise FixtureError("a walker at %s never reaches its last marker" % (start,))


def solve(f, lo, hi, goal):
    """The x in [lo, hi] where the rising function f reaches goal (bisection)."""
    for _ in range(40):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if f(mid) < goal else (lo, mid)
    return (lo + hi) / 2


def walker(name, position, components, kind, yaw=0.0):
    import random
    rnd = random.Random(name + str(position))
    pace = next((c["MovementSpeed"] for c in components if c.get("type") == "Petrol"), 2)
    return obj(name, position=position, rotation=[0.0, round(yaw, 3), 0.0] if yaw else None, components=[
        world_figures.model(kind),
        world_figures.animator(rnd, pace=pace),
        {"type": "Rigidbody", "kinematic": True},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "WaypointMover", "enabled": False},
    ] + components)


def way_marker(name, position, half=MARKER):
    return obj(name, tag="Ways", position=position, components=[
        {"type": "BoxCollider", "trigger": True, "size": [2 * half[0], 2.0, 2 * half[1]], "center": [0, 1.0, 0]}])


def add_task_stops(scene, roots):
    """Zones, stops, cameras and walkers of the shipped levels' bus stops (TASK_STOPS)."""
    levels = [o for o in scene["objects"] if o["name"] == "levels"]
    scene["assets"]["materials"].update({
        "walker": {"color": [0.85, 0.35, 0.3, 1]}, "stopmark": {"color": [0.2, 0.6, 1.0, 1]}, "baymark": {"color": [0.85, 0.7, 0.1, 1]},
        "truckbox": {"color": [0.85, 0.85, 0.82, 1]}, "truckcab": {"color": [0.2, 0.45, 0.3, 1]},
        "shelter": {"color": [0.3, 0.35, 0.45, 1]}})

    def move_under(name, k):
        o = roots.pop(name)
        scene["objects"].remove(o)
        levels[k].setdefault("children", []).append(o)
        rename_refs(scene, name, entry_path("levels", k) + "/" + name)
        return o

    for k, stops in sorted(TASK_STOPS.items()):
        here = entry_path("levels", k)
        for n, (flag, z, group) in enumerate(stops):
            zone = "stop%d" % n
            park = z + STOP_PARK
            bus = "bus" if k <= 4 else "mode2bus"
            alighting = ALIGHT_TIME[bus]
            door = [DOOR_X, 0.0, park + DOOR_Z[bus]]
            # The stop's camera stands on the pavement ahead of the bus, looking back along
            # its side: the front door swinging out and the people walking to or from it.
            eye = [DOOR_X - 5.5, 2.6, door[2] + 7.5]
            levels[k]["children"].extend([
                obj(zone, position=[0.0, 0.0, z], components=[
                    {"type": "BoxCollider", "trigger": True, "size": [10, 4, 6], "center": [0, 2, 0]},
                    {"type": "TasksTrigger", flag: True, "busPosition": here + "/" + zone + "park",
                     "firstCamera": here + "/" + zone + "cam", "dropPoint": here + "/" + zone + "next"}],
                    children=[obj("marker", position=[-2.5, 0.06, 0], components=[
                        {"type": "MeshRenderer", "mesh": "plane", "size": [5, 1, 0.8], "material": "stopmark"}])]),
                obj(zone + "park", position=[BAY_X, 0.0, park], children=[
                    obj("bay", position=[0, 0.04, 0], components=[
                        {"type": "MeshRenderer", "mesh": "plane", "size": [3.4, 1, 16], "material": "baymark"}]),
                    obj("bayline", position=[1.8, 0.045, 0], components=[
                        {"type": "MeshRenderer", "mesh": "plane", "size": [0.2, 1, 16], "material": "laneline"}])]),
                # The shelter stands back from the door, so its people walk up along the bus.
                obj(zone + "shelter", position=[SHELTER_X - 2.0, 0.0, door[2] - 4.5], rotation=[0.0, -90.0, 0.0],
                    components=[world_figures.model("bus_shelter")]),
                dict(obj(zone + "cam", active=False, position=eye,
                    components=[{"type": "Camera", "depth": 2, "far": 600}, animator()],
                    children=[obj("celebration", active=False, components=[
                        {"type": "Text", "text": "Passengers delivered!", "rect": [340, 120, 600, 60], "size": 40}])]),
                    _lookat=[DOOR_X - 0.1, 1.2, door[2] - 0.5]),
                # The next target: a glowing arrow hanging over the road at the drop-off (or
                # the finish), pointing down, its face to the oncoming bus. The arrow model
                # lies flat 2.65 m up, so it is turned nose down about a point that far off.
                obj(zone + "next", active=False, position=[0.0, 6.0, stops[n + 1][1] if n + 1 < len(stops) else 350.0],
                    children=[world_figures.thing("arrow", "route_arrow", position=[0.0, 0.0, -2.65], rotation=[90.0, 0.0, 0.0])]),
            ])
            if group:
                # Three passengers leave the shelter in single file along the pavement and
                # walk up to the door, where they board: each starts as far back as makes its
                # walk last until just before the door shuts, 0.6 s behind the one ahead.
                g = move_under(group, k)
                g["_roadkids"] = True
                far = [DOOR_X - 2.5, 0.0, door[2]]
                # The door's marker stops just clear of the bus's collider: a walker touching
                # its outer face has its front 0.45 m off the bus's side.
                into = [DOOR_X + 0.35, 0.0, door[2]]
                markers = [([far[0], far[2]], MARKER), ([into[0], into[2]], DOOR_MARKER)]
                back = [solve(lambda d: walk_time([far[0], door[2] - d], 0.0, markers, WALK_PACE), 0.5, 15.0,
                              BOARD_BY - 0.25 - 0.6 * (2 - j)) for j in range(3)]
                g["children"] = [way_marker("toroad", far), way_marker("todoor", into, DOOR_MARKER)] + [
                    walker("passenger%d" % j, [far[0], 0.0, round(door[2] - back[j], 2)], [
                        {"type": "Petrol", "MovementSpeed": WALK_PACE, "PassengerWayPoints": [
                            here + "/" + group + "/toroad", here + "/" + group + "/todoor"]}],
                        world_figures.ADULTS[(k + n + j) % len(world_figures.ADULTS)])
                    for j in range(3)]
                if flag == "pickTrigger3":
                    # A "board here" sign by the door, taken down by the first passenger
                    # who steps up to it (people walking to the bus are tagged "enter").
                    for w in g["children"][2:]:
                        w["tag"] = "enter"
                    sign_at = [door[0] - 1.2, 0.0, door[2] + 1.5]
                    g["children"] += [
                        obj("boardsign", position=sign_at, children=[
                            obj("post", position=[0, 1.1, 0], components=[
                                {"type": "MeshRenderer", "mesh": "cylinder", "size": [0.1, 2.2, 0.1], "material": "shelter"}]),
                            obj("board", position=[0, 2.3, 0], components=[
                                {"type": "MeshRenderer", "mesh": "cube", "size": [0.08, 0.6, 1.2], "material": "stopmark"}])]),
                        obj("doorsensor", position=[door[0] - 0.6, 0.0, door[2]], components=[
                            {"type": "BoxCollider", "trigger": True, "size": [1.2, 2.0, 2.0], "center": [0, 1.0, 0]},
                            {"type": "csDestroyEffect", "compltPanel": here + "/" + group + "/boardsign"},
                            # Sparks at the door where the passengers step up, until the
                            # effect is put away.
                            {"type": "ParticleEffect", "effect": "sparkle", "count": 70, "size": 0.14,
                             "radius": 0.7, "height": 2.2, "period": 2.0, "color": [1.0, 0.85, 0.35, 1]}])]
            else:
                # The level's passengers step out of the door in single file and walk off
                # across the pavement, ahead of the shelter and wide of the camera, out of its
                # view; the walk's length and pace take the one at the door there as the
                # alighting time runs out.
                name = "levelpassengers%d" % k
                g = move_under(name, k)
                g["_roadkids"] = True
                out1 = [DOOR_X - 2.5, 0.0, door[2]]
                reach = WALK_PACE * (alighting - 0.4) - 0.9                  # from out1, about
                out2 = [out1[0] - 0.92 * reach, 0.0, door[2] + 0.39 * reach]
                markers = [([out1[0], out1[2]], MARKER), ([out2[0], out2[2]], MARKER)]
                starts = [[DOOR_X - 0.7 * j, door[2]] for j in range(3)]
                pace = round(solve(lambda v: -walk_time(starts[0], 90.0, markers, v), 0.5, 3.0, -(alighting - 0.4)), 3)
                g["children"] = [way_marker("out1", out1), way_marker("out2", out2)] + [
                    walker("passenger%d" % j, [round(starts[j][0], 2), 0.0, starts[j][1]], [
                        {"type": "Petrol", "MovementSpeed": pace, "PassengerWayPoints": [
                            here + "/" + name + "/out1", here + "/" + name + "/out2"]}],
                        world_figures.ADULTS[(k + n + j + 3) % len(world_figures.ADULTS)], yaw=90.0)
                    for j in range(3)]


def look_at(eye, target):
    """Euler angles in degrees (pitch about X, positive looking down; yaw about Y) that
    turn +Z from eye towards target."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0.0]


def rename_refs(scene, old, new):
    """Points every reference to the object `old` (a field holding its path, alone or in
    an array, or a button action's target) at its new path."""
    def fix(v):
        if v == old:
            return new
        if isinstance(v, list):
            return [fix(x) for x in v]
        if isinstance(v, dict):
            return {key: fix(x) for key, x in v.items()}
        return v

    def walk(o):
        o["components"] = [fix(c) for c in o.get("components", [])]
        for ch in o.get("children", []):
            walk(ch)

    for o in scene["objects"]:
        walk(o)


def call(op, arg=None):
    a = {"target": "GameManager", "call": "Gamemanager." + op}
    if arg is not None:
        a["arg"] = arg
    return a


# The least a finger needs: 9 mm on a 5-inch 16:9 phone held sideways, whose 720 canvas
# rows span 62.3 mm (104 rows), with a little to spare. Every button of the driving scene
# is at least this tall and this wide.
FINGER = 106


def button(label, rect, actions):
    assert rect[2] >= FINGER and rect[3] >= FINGER, label + " is smaller than a fingertip"
    return {"type": "Button", "label": label, "rect": rect, "onClick": actions}


def wrapped_lines(text, size, width):
    """The lines `text` wraps to at `width` pixels in type of `size` pixels, by an estimate
    of the interface font's bold letters (a little over half the size each: 0.51 measured
    on "Take the new bus to the", with a margin so a line estimated to fit does fit)."""
    per_char = 0.55 * size
    lines, line = [], ""
    for word in text.split():
        trial = (line + " " + word).strip()
        if line and len(trial) * per_char > width:
            lines.append(line)
            line = word
        else:
            line = trial
    lines.append(line)
    return [len(l) * per_char for l in lines]


def instruction_panel(text):
    """An instruction as the story panels read: a heading over the line, in large type with
    margins, the box sized to its text and centred along the foot of the screen, under
    the bus in the chase view and clear of the engine button."""
    size, heading, margin, most = 38, 28, 36, 928
    widths = wrapped_lines(text, size, most)
    w = max(max(widths), 300) + 2 * margin
    h = 14 + 40 + len(widths) * size * 1.15 + 24
    x, y = 640 - w / 2, 656 - h
    r = [round(v) for v in (x, y, w, h)]
    components = [{"type": "Image", "color": [0.03, 0.05, 0.1, 0.88], "rect": r},
                  {"type": "Text", "text": text, "rect": [r[0] + margin, r[1] + 54, r[2] - 2 * margin, r[3] - 54 - 20],
                   "size": size, "centred": True}]
    title = obj("heading", components=[{"type": "Text", "text": "Your task", "size": heading, "centred": True,
                                        "rect": [r[0] + margin, r[1] + 14, r[2] - 2 * margin, 40],
                                        "color": [0.98, 0.76, 0.2, 1]}])
    return components, title


def ui_panel(rect, color, text, text_rect=None):
    comps = [{"type": "Image", "color": color, "rect": rect}]
    if text:
        comps.append({"type": "Text", "text": text, "rect": text_rect or rect, "size": 28, "centred": True})
    return comps


def dress(scene):
    roots = {o["name"]: o for o in scene["objects"]}
    assets = scene["assets"]
    scene["skybox"] = "dayskybox"

    def root(name):
        return roots[name]

    def add(name, *components):
        root(name).setdefault("components", []).extend(components)

    def kids(name, *children):
        root(name).setdefault("children", []).extend(children)

    for n in CONTENT_ON:
        root(n)["active"] = True

    # Both buses stand on the same start marker in every level. The first-mode bus rides
    # in `mode1` and the second-mode bus in `cammode2`, which the level start switches
    # off and on by mode, so the bus a level does not use is out of the world.
    for bus_name, holder in (("bus", "mode1"), ("mode2bus", "cammode2")):
        b = root(bus_name)
        scene["objects"].remove(b)
        kids(holder, b)
    manager = root("GameManager")["components"][0]
    manager["bus"] = ["mode1/bus"]
    manager["mode2bus"] = "cammode2/mode2bus"
    root("drivecam")["components"][0]["target"] = "mode1/bus"

    # Materials and sounds.
    mats = assets["materials"]
    mats.update({
        "grass": {"color": [0.32, 0.55, 0.25, 1]}, "busbody": {"color": [0.95, 0.75, 0.1, 1]},
        "bus2body": {"color": [0.15, 0.45, 0.85, 1]}, "glass": {"color": [0.6, 0.8, 0.9, 1]},
        "building": {"color": [0.75, 0.72, 0.68, 1]}, "buildingnight": {"color": [0.2, 0.2, 0.3, 1]},
        "marker": {"color": [1, 0.3, 0.2, 1]}, "prop": {"color": [0.6, 0.6, 0.62, 1]},
    })
    clips = assets["clips"]
    for n in SOUNDS:
        clips[n] = sound_clips.asset(n)

    # The ground and a road per level, made of the level's ground materials.
    scene["objects"].insert(2, obj("Ground", components=[
        {"type": "MeshRenderer", "mesh": "plane", "size": [3000, 1, 3000], "material": "grass"},
        {"type": "BoxCollider", "size": [3000, 0.2, 3000], "center": [0, -0.1, 0]}]))
    levels = [o for o in scene["objects"] if o["name"] == "levels"]
    starts = [o for o in scene["objects"] if o["name"] == "startposition"]
    for k, lv in enumerate(levels):
        p, r = start_pose(k)
        lv["position"] = p
        lv["rotation"] = r
        lv["children"].append(obj("finishline", position=[0, 0.05, 352], components=[
            {"type": "MeshRenderer", "mesh": "plane", "size": [10, 1, 1.5], "material": "marker"}]))
        starts[k]["components"] = [{"type": "MeshRenderer", "mesh": "cube", "size": [0.3, 0.3, 0.3], "material": "marker"}]

    # Respawn points stand on roads of the second-mode levels (the first route on those of
    # levels 5 and 6, the second on those of levels 7 to 10), 100 m along and facing down
    # the road, so a respawned bus lands on the ground.
    for name, first in (("pos", 5), ("pos2", 7)):
        for k, o in enumerate(x for x in scene["objects"] if x["name"] == name):
            lv = levels[first + k]
            x, z, th = route(first + k).pose(100.0, -1.75)
            wx, wz = world.to_world(lv, x, z)
            o["position"] = [round(wx, 3), 0.0, round(wz, 3)]
            o["rotation"] = [0.0, round(lv["rotation"][1] + math.degrees(th), 3), 0.0]

    # Buses: a body and four wheels each (children after the ones the code addresses).
    # The body's box rides 0.6 m above the road on the springs, so the wheels carry the bus
    # and it can drive; resting on the road, the box would hold it in place.
    for name, livery in (("bus", "city"), ("mode2bus", "coach")):
        here = {"bus": "mode1", "mode2bus": "cammode2"}[name] + "/" + name
        look = BUS_LOOK[name]
        # The bus's look, after the children the code addresses: its model, brought in as
        # objects so the wheels, doors and lamps can move. The model's own front door stays
        # out: the door objects the stops switch show it (closed, or swinging open).
        kids(name, obj("model", components=[world_props.model(look["model"], expand=True)], children=[
            obj(look["model"], children=[obj("door_front", active=False)])]))
        body = root(name)["children"][2]
        door, closed = ((body["children"][0]["children"][9], body["children"][0]["children"][10]) if name == "bus"
                        else (body["children"][1], body["children"][2]))
        hinge = look["hinge"]
        leaf = world_props.model(look["model"], node="door_front")
        closed["position"] = door["position"] = hinge
        closed["components"] = [leaf]
        # Until the first stop the swinging door shows the leaf and the closed door is off:
        # a stop sets the swinging door's animator going, which moves only a door that is
        # on. After the pick-up the closed door is on and the swinging one off; the
        # drop-off swaps them back before it opens (each level has at most one pick-up).
        door["active"], closed["active"] = True, False
        # Open in a second, hold while the passengers walk, close again (ready to drive on).
        door["components"] = [dict(leaf), dict(animator(), keys=[
            {"time": t, "position": hinge, "rotation": [0, a, 0]}
            for t, a in ((0, 0), (1.0, DOOR_OPEN), (DOOR_HOLD, DOOR_OPEN), (DOOR_SHUT, 0))])]
        # A camera on the bus shows it whenever no other camera is live (behind the fail
        # panel), and the child shown when a level ends brings the view of the bus at its
        # finish.
        eye = [-7.0, 3.5, 12.0]
        kids(name, obj("wreckcam", position=eye, rotation=look_at(eye, [0.0, 1.2, 0.0]),
                       components=[{"type": "Camera", "depth": -0.5, "far": 600}]))
        end_eye = [5.5, 3.5, 10.0]   # on the verge ahead of the bus, inside the band kept free of trees
        root(name)["children"][0].setdefault("children", []).append(
            obj("finishcam", position=end_eye, rotation=look_at(end_eye, [0.0, 1.5, 0.0]),
                components=[{"type": "Camera", "depth": 1.5, "far": 600}]))
        for c in root(name)["components"]:
            if c["type"] == "BoxCollider":
                c["center"] = [0, 2.2, 0]
            # The bus takes the player's input only while the driving controls show.
            if c["type"] == "VehicleController":
                c["controls"] = "playerbtn"
            # A 12 m city bus: governed to 80 km/h, 12 km/h in reverse, the lock easing off
            # with speed; the weight rides high, so it leans in turns and dips when braking.
            if c["type"] == "VehicleController":
                c.update(BUS_HANDLING)
                c["horn"] = "%s/%s/horn" % ({"bus": "mode1", "mode2bus": "cammode2"}[name], name)
                # The model's lamps: brake lights while braking, indicators while they blink.
                lamps = here + "/model/" + look["model"] + "/"
                c.update({"brakeLights": lamps + "brakelights", "leftIndicator": lamps + "indicator_left",
                          "rightIndicator": lamps + "indicator_right",
                          "steeringWheel": lamps + "interior/steering_column/steering_wheel"})
        kids(name, obj("horn", components=[{"type": "AudioSource", "clip": "horn", "playOnAwake": False}]))
        # The bus camera (body child 5) is the driver's eyes: in the seat at the front left,
        # looking down the road through the windscreen.
        cabin = root(name)["children"][2]["children"][5]
        cabin["position"] = look["eye"]
        cabin["rotation"] = [10.0, 0.0, 0.0]
        # Firm dampers settle the lean at once; the front tyres let go before the rear
        # ones, so at the limit the bus runs wide instead of spinning.
        # Each wheel shows the model's wheel (which the model has at these places and size).
        for w, (x, z) in enumerate([(-1.2, 3.6), (1.2, 3.6), (-1.2, -3.6), (1.2, -3.6)]):
            kids(name, obj("wheel%d" % w, position=[x, 0.8, z], components=[
                {"type": "WheelCollider", "radius": 0.55, "suspension": 0.3, "damper": BUS_DAMPER,
                 "friction": BUS_GRIP_FRONT if z > 0 else BUS_GRIP_REAR,
                 "visual": "%s/model/%s/%s" % (here, look["model"], ("wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr")[w])}]))
        # Child 1, shown for 3 s when the intro hands over: a label over the bus.
        root(name)["children"][1]["components"] = [
            {"type": "Text", "text": "Your bus", "rect": [440, 120, 400, 60], "size": 36}]

    # Cameras.
    for n in CAMERAS_ABOVE:
        add(n, {"type": "Camera", "depth": 2, "far": 600})
    for n in CAMERAS_BELOW:
        add(n, {"type": "Camera", "depth": 0, "far": 600})
    root("mcamera")["components"][0]["depth"] = -2

    # Each intro and cutscene camera belongs to one level: it rides under that level's
    # root, so it is only live in its level (an intro camera left on by the scene would
    # otherwise take the view in every other level), and it looks at the road where its
    # shot happens, from the side and above.
    levels_by_index = [o for o in scene["objects"] if o["name"] == "levels"]
    for name, (k, z, side, up, back) in CAMERA_SHOTS.items():
        cam = root(name)
        scene["objects"].remove(cam)
        del roots[name]
        eye = [side, up, z - back]
        cam["position"] = eye
        cam["_lookat"] = [0.0, 1.5, z]
        levels_by_index[k].setdefault("children", []).append(cam)
        rename_refs(scene, name, entry_path("levels", k) + "/" + name)

    add_task_stops(scene, roots)

    add_sounds(scene, root, add, kids)

    # Panels on the 1280 x 720 canvas.
    for n, text in DIALOGUE.items():
        # Speech: the speaker's name over the line, in a box along the foot of the screen
        # with margins, in type large enough to read on a phone.
        add(n, {"type": "Image", "color": [0.03, 0.05, 0.1, 0.88], "rect": [140, 466, 1000, 196]})
        kids(n, obj("speaker", components=[{"type": "Text", "text": SPEAKERS[n], "rect": [176, 478, 600, 40],
                                            "size": 28, "color": [0.98, 0.76, 0.2, 1]}]),
             obj("line", components=[{"type": "Text", "text": text, "rect": [176, 524, 928, 124], "size": 38}]))
    for n in INSTRUCTION_PANELS:
        components, title = instruction_panel(PANELS[n])
        add(n, *components)
        kids(n, title)
    for n, text in PANELS.items():
        if n in INSTRUCTION_PANELS:
            continue
        full = n in ("loading", "splashpnl", "BlackScreen", "comercialpnl", "comercialpnl2", "newcomercialpnl")
        rect = [0, 0, 1280, 720] if full else [340, 160, 600, 400]
        if n in ("rainsrted", "snowfallstrted", "beautifulweather", "timerclock", "gobtn", "strtjourneypnl"):
            rect = [440, 80, 400, 80]
        colour = [0, 0, 0, 1] if n == "BlackScreen" else [0.08, 0.1, 0.2, 0.9]
        add(n, *ui_panel(rect, colour, text, [rect[0], rect[1] + 20, rect[2], 60]))
    # The level's number shows in the HUD ("Level 3"), which finds it by its tag; the text
    # itself stays out of sight.
    root("Leveltext")["components"][0].update({"rect": [1100, 20, 160, 40], "size": 28})
    root("Leveltext")["tag"] = "LevelNumber"
    # The window shows the level's time, passengers and stars on the winning panels.
    for n in ("victorypanal", "completepnal2"):
        root(n)["tag"] = "WinPanel"

    # The level-1 countdown: each tick's sound object shows its number over the clock,
    # the later one covering the earlier.
    for n, digit in (("sound1", "3"), ("sound2", "2"), ("sound3", "1")):
        add(n, {"type": "Image", "color": [0.08, 0.1, 0.2, 0.95], "rect": [540, 170, 200, 200]},
            {"type": "Text", "text": digit, "rect": [604, 170, 136, 200], "size": 120, "color": [0.98, 0.76, 0.2, 1]})

    # Buttons.
    # The top right corner (1150 and on, down to 125) is the web page's full-screen button
    # on a phone, whose 52 page pixels are about 104 canvas rows there.
    add("fastbtn", button("Skip", [1134, 136, 126, 106], [call("skip")]))
    add("seatbeltbtn", button("Seat belt", [1080, 450, 180, 106],
                              [call("seatbelt"), {"target": "seatbeltbtn", "setActive": False}]))
    # Weather, time of day and respawns live in a drawer at the left edge, opened and
    # closed by the player; the drawer belongs to the driving controls (`playerbtn`), so
    # it never shows over an intro, a cutscene or the end-of-level panels. Open, it
    # spans three columns of finger-sized buttons under the pause button, clear of the
    # steering below it.
    drawer = "playerbtn/drawer"
    in_drawer = {"showWith": [drawer]}

    def drawer_button(label, column, row, actions):
        return dict(button(label, [30 + 150 * column, 146 + 116 * row, 140, 106], actions), **in_drawer)

    rain_on = {"target": "weather/rain", "setActive": True}
    rain_off = {"target": "weather/rain", "setActive": False}
    add("daybtn", drawer_button("Day", 1, 0, [call("day"), rain_off]))
    add("daybtn2", drawer_button("Day", 1, 0, [call("day2"), rain_off]))
    # The engine button goes with the instruction panel that asks for it: pressing it
    # during an intro would hand the controls over under the intro's cameras.
    kids("panalplayerbtn",
         obj("enginebtn", components=[dict(button("Start engine", [1060, 334, 200, 106],
                                                  [call("enginestrt"), {"target": "startersound", "setActive": True},
                                                   {"target": "panalplayerbtn/enginebtn", "setActive": False}] +
                                                  [{"target": n, "setActive": False} for n in INSTRUCTION_PANELS]),
                                           showWith=INSTRUCTION_PANELS)]),
         # Pausing closes the drawer, which the pause panel would half cover.
         obj("pausebtn", components=[button("Pause", [20, 20, 120, 106],
                                            [call("pause"), {"target": drawer, "setActive": False},
                                             {"target": "playerbtn/drawerbtn", "setActive": True}])]),
         obj("rainbtn", components=[drawer_button("Rain", 0, 1, [call("rain"), rain_on])]),
         obj("snowbtn", components=[drawer_button("Snow", 1, 1, [call("snow"), rain_off])]),
         obj("nightbtn", components=[drawer_button("Night", 2, 0, [call("night")])]))
    # Respawns put the second-mode bus back on the road; they belong to its levels.
    kids("cammode2",
         obj("respawnbtn", components=[drawer_button("Respawn", 0, 2, [call("postions")])]),
         obj("respawnbtn2", components=[drawer_button("Respawn 2", 1, 2, [call("postions2")])]))
    # The driving controls themselves are the vehicle controller's (its scheme); this
    # group only shows while the player may drive.
    add("playerbtn", {"type": "Text", "text": "", "rect": [560, 20, 160, 40], "size": 28})
    kids("playerbtn",
         obj("drawerbtn", components=[button("More >", [20, 136, 120, 106],
                                             [{"target": drawer, "setActive": True},
                                              {"target": "playerbtn/drawerbtn", "setActive": False}])]),
         obj("drawer", active=False, components=[{"type": "Image", "color": [0.05, 0.07, 0.14, 0.85],
                                                   "rect": [20, 136, 460, 358]}],
             children=[obj("closebtn", components=[button("< Close", [30, 146, 140, 106],
                                                          [{"target": drawer, "setActive": False},
                                                           {"target": "playerbtn/drawerbtn", "setActive": True}])])]))
    kids("pausepanal",
         obj("resumebtn", components=[button("Resume", [420, 430, 200, 106], [call("resume")])]),
         obj("homebtn", components=[button("Home", [660, 430, 200, 106], [call("home")])]))
    kids("failpanal",
         obj("why", components=[{"type": "Text", "rect": [370, 250, 540, 150], "size": 28, "centred": True,
                                  "text": "The bus crashed into a barrier, or there were no respawns left. "
                                          "Stay on the road and try again."}]),
         obj("restartbtn", components=[button("Restart", [420, 430, 200, 106], [call("Restart")])]),
         obj("homebtn", components=[button("Home", [660, 430, 200, 106], [call("home")])]))
    # One row under the stars and the figures the window draws on the panel, clear of the
    # driving controls at its right.
    kids("completepnal2",
         obj("nextbtn", components=[button("Next", [555, 430, 170, 106], [call("next")])]),
         obj("restartbtn", components=[button("Restart", [370, 430, 170, 106], [call("Restart")])]),
         obj("homebtn", components=[button("Home", [740, 430, 170, 106], [call("home")])]),
         closing_screen())
    add("completepnal2", {"type": "closingscreen", "plain": "completepnal2/nextbtn", "screen": "completepnal2/closing",
                          "title": "completepnal2/closing/title", "message": "completepnal2/closing/message",
                          "totals": "completepnal2/closing/totals"})



def closing_screen():
    """The end of a line, over the level-complete panel of its last level: the line's name,
    the level's stars and figures (drawn by the window on the panel tagged "WinPanel"), a
    word of congratulation, the line's totals and the way back to the menu. The
    `closingscreen` script of the panel fills in the texts and shows it."""
    gold = [0.98, 0.76, 0.2, 1]

    def text(name, rect, size, colour=None):
        t = {"type": "Text", "text": "", "rect": rect, "size": size, "centred": True}
        if colour:
            t["color"] = colour
        return obj(name, components=[t])

    return obj("closing", active=False, tag="WinPanel",
               components=[{"type": "Image", "color": [0.05, 0.08, 0.16, 1], "rect": [190, 64, 900, 592]}],
               children=[text("title", [190, 72, 900, 64], 48, gold),
                         text("message", [260, 276, 760, 110], 30),
                         text("totals", [260, 398, 760, 50], 32, gold),
                         obj("menubtn", components=[button("Back to the menu", [250, 480, 380, 106], [call("next")])]),
                         obj("againbtn", components=[button("Drive again", [650, 480, 380, 106], [call("Restart")])])])


# ---------------------------------------------------------------- sound

def source(clip, volume=None, loop=None, spatial=None, play=True):
    """An audio source playing `clip` when its object comes on; `spatial` is the distance
    in metres inside which it is heard at full volume (it fades out to eight times that,
    and pans with the listening camera)."""
    c = {"type": "AudioSource", "clip": clip, "playOnAwake": play}
    if loop if loop is not None else clip in sound_clips.LOOPING:
        c["loop"] = True
    if volume is not None:
        c["volume"] = volume
    if spatial:
        c["spatial"] = True
        c["minDistance"] = spatial
        c["maxDistance"] = 8 * spatial
    return c


def add_sounds(scene, root, add, kids):
    """Voices, effects, music and the world's sound."""
    clips = scene["assets"]["clips"]

    def clip(name):
        clips[name] = sound_clips.asset(name)
        return name

    for n in SOUNDS:
        add(n, source(clip(n)))
    # Music: each track of the second-mode rotation is its own tune.
    for n in MUSIC:
        entries = [o for o in scene["objects"] if o["name"] == n]
        for k, o in enumerate(entries):
            name = "music_%s%d" % (n, k) if len(entries) > 1 else "music_" + n
            o.setdefault("components", []).append(source(clip(name), volume=0.7))
    # The second mode's music is its rotation of tracks: they play inside
    # `gameplaymusic2` (on with the mode), the first of them from the start, so one tune
    # is heard at a time whichever track the rotation has switched on.
    holder = root("gameplaymusic2")
    holder["components"] = [c for c in holder.get("components", []) if c["type"] != "AudioSource"]
    clips.pop("music_gameplaymusic2")
    tracks = [o for o in scene["objects"] if o["name"] == "bgmusic"]
    for k, t in enumerate(tracks):
        scene["objects"].remove(t)
        t["active"] = k == 0
        if k == 0:
            del t["active"]
        rename_refs(scene, entry_path("bgmusic", k), "gameplaymusic2/" + entry_path("bgmusic", k))
    holder.setdefault("children", []).extend(tracks)
    # The driving sounds: the town's traffic (child 0) and the bus's own diesel (child 1),
    # which follows the active bus's engine speed and throttle.
    kids_of_sounds = root("allsounds")["children"]
    kids_of_sounds[0]["components"] = [source(clip("traffic"), volume=0.5)]
    kids_of_sounds[1]["components"] = [source(clip("engine"), loop=True, volume=0.9)]
    # The second mode leaves that group alone: its bus's engine runs with the mode.
    kids("cammode2", obj("enginesound", components=[source(clip("engine"), loop=True, volume=0.9)]))
    # The bus: air-brake hiss when it comes to a stop, the indicator's tick while an
    # indicator blinks; the vehicle controller plays them.
    for bus, holder in (("bus", "mode1"), ("mode2bus", "cammode2")):
        path = holder + "/" + bus
        b = next(o for o in root(holder)["children"] if o["name"] == bus)
        for c in b["components"]:
            if c["type"] == "VehicleController":
                c.update({"brakeSound": path + "/brakehiss", "indicatorSound": path + "/indicator"})
        b["children"].extend([
            obj("brakehiss", components=[source(clip("brakehiss"), play=False, spatial=12, volume=0.8)]),
            obj("indicator", components=[source(clip("indicator"), play=False, loop=True, volume=0.5)]),
        ])
        # The horn (key H, the on-screen horn) is heard from the bus.
        horn = next(o for o in b["children"] if o["name"] == "horn")
        horn["components"] = [source(clip("horn"), play=False, spatial=15)]
    # The starter turns the engine over when the engine button is pressed.
    scene["objects"].append(obj("startersound", active=False, components=[source(clip("starter"))]))
    # The crash into a "fail" object: tyres and the impact, with the bystander's shout.
    kids("oyebhai", obj("crash", components=[source(clip("crash"))]))
    # Crowds: the level-1 intro's onlookers, the people waiting at every stop.
    for o in scene["objects"]:
        if o["name"] != "levels":
            continue
        for ch in o.get("children", []):
            if ch["name"].endswith("shelter"):
                ch.setdefault("children", []).append(
                    obj("murmur", components=[source(clip("stationcrowd"), spatial=10, volume=0.8)]))
    # The world: birds along the hill line of the second mode, crickets in the night town,
    # rain with thunder while it rains.
    kids("cammode2", obj("birds", components=[source(clip("birds"), volume=0.45)]))
    kids("cityenvironmentcitynight", obj("crickets", components=[source(clip("nightsound"), volume=0.5)]))
    clip("thunder1")
    clip("thunder2")
    scene["objects"].append(obj("weather", children=[
        obj("rain", active=False, components=[
            source(clip("rain"), volume=0.7),
            {"type": "Lightning", "lightning": "weather/rain/flash", "Thunder": ["thunder1", "thunder2"],
             "offMin": 6, "offMax": 18}],
            children=[obj("flash", active=False, components=[
                {"type": "Image", "color": [1, 1, 1, 0.35], "rect": [0, 0, 1280, 720], "raycastTarget": False}])])]))

# Finish zones that belong to a level but are switched on by the level flow as their own
# slot object: slot -> level. They move under their level, the finish at the route's end.
FINISH_SLOTS = {"finishlel1": 0, "finishlel2": 1}
FINISH_S = 350.0


def lay_out(scene):
    """Moves the levels' objects onto their routes and builds the world round them."""
    levels = [o for o in scene["objects"] if o["name"] == "levels"]
    for name, k in FINISH_SLOTS.items():
        o = next(x for x in scene["objects"] if x["name"] == name)
        scene["objects"].remove(o)
        levels[k].setdefault("children", []).append(o)
        rename_refs(scene, name, entry_path("levels", k) + "/" + name)
        o["_roadkids"] = True
        for ch in o.get("children", []):
            ch["position"] = [0.0, 0.0, FINISH_S]
    place_story(scene, levels)
    # The roadside "fail" block of every level is a truck broken down against the far kerb,
    # half in the oncoming lane: a bus that keeps its lane passes it.
    for lv in levels:
        for c in lv.get("children", []):
            if c["name"] == "fail" and c.get("position", [0])[0] == 8.5:
                c["position"] = [4.3, 1.85, c["position"][2]]
                c["components"] = [{"type": "MeshCollider", "mesh": "cube", "size": [2.5, 3.7, 8.6]}]
                c["children"] = world_props.truck_look(lift=1.85)
    # Arrows, traffic and collectibles ride under their level, filled by tools/world.
    from world import extras
    for name, k in list(extras.ARROWS.items()) + list(extras.TRAFFIC.items()) + \
            [(n, v[0]) for n, v in extras.COLLECTIBLES.items()]:
        o = next(x for x in scene["objects"] if x["name"] == name)
        scene["objects"].remove(o)
        levels[k].setdefault("children", []).append(o)
        rename_refs(scene, name, entry_path("levels", k) + "/" + name)
    # The balloon's camera is never switched off by the level flow: it rides in the
    # balloon scene's own object, on from the start, which the cutscene's end takes down.
    lv4 = levels[4]
    scene_obj = next(x for x in scene["objects"] if x["name"] == "lvl5cutseen")
    scene["objects"].remove(scene_obj)
    lv4["children"].append(scene_obj)
    rename_refs(scene, "lvl5cutseen", entry_path("levels", 4) + "/lvl5cutseen[1]")
    scene_obj["active"] = True
    scene_obj["_roadkids"] = True
    cam = next(c for c in lv4["children"] if c["name"] == "lvl5cutseencam")
    lv4["children"].remove(cam)
    scene_obj.setdefault("children", []).append(cam)
    rename_refs(scene, entry_path("levels", 4) + "/lvl5cutseencam", entry_path("levels", 4) + "/lvl5cutseen[1]/lvl5cutseencam")
    # The boarding cameras of the pick-ups ride on their mode's bus and look at its door.
    for cam_name, holder, bus_path in (("pick1cam", "mode1", "mode1/bus"), ("pick1cam2", "cammode2", "cammode2/mode2bus")):
        cam = next(x for x in scene["objects"] if x["name"] == cam_name)
        scene["objects"].remove(cam)
        find_path(scene["objects"], bus_path, "lay_out")["children"].append(cam)
        rename_refs(scene, cam_name, bus_path + "/" + cam_name)
        eye = [7.0, 3.0, 11.0]   # the doors are on the bus's right (+X)
        cam["position"] = eye
        cam["rotation"] = look_at(eye, [1.3, 1.4, 3.0])
    # The buses start in their lane.
    for k, start in enumerate(o for o in scene["objects"] if o["name"] == "startposition"):
        lx, lz, _ = route(k).pose(0.0, LANE)
        x, z = world.to_world(levels[k], lx, lz)
        start["position"] = [round(x, 3), 0.0, round(z, 3)]
    world.lay_levels(scene)
    check_stops(scene)


# What the HUD tells the player to do next: every bus stop and finish zone carries an
# Objective; the HUD names the first one (lowest order, then nearest) whose zone the bus
# has not used yet, and near a pick-up stop asks for the passengers.
PICK_FLAGS = ("pickTrigger", "pickTrigger1", "pickTrigger2", "pickTrigger3", "pickTrigger4")
DROP_FLAGS = ("dropTrigger", "dropTrigger2")


def mark_objectives(scene):
    def walk(o):
        comps = o.get("components", [])
        types = {c.get("type") for c in comps}
        tasks = next((c for c in comps if c.get("type") == "TasksTrigger"), None)
        if tasks is not None:
            if any(tasks.get(f) for f in PICK_FLAGS):
                comps.append({"type": "Objective", "text": "Drive to the bus stop", "nearText": "Pick up the passengers", "passengers": 3,
                              "order": 0})
            elif any(tasks.get(f) for f in DROP_FLAGS):
                comps.append({"type": "Objective", "text": "Drive to the bus stop", "nearText": "Drop the passengers", "passengers": -1,
                              "order": 1})
        elif o.get("name") == "finish" and "BoxCollider" in types:
            comps.append({"type": "Objective", "text": "Drive to the finish", "order": 2})
        for ch in o.get("children", []):
            walk(ch)

    for o in scene["objects"]:
        walk(o)


def place_story(scene, levels):
    """Puts every story set on its level's route (tools/world/story.py)."""
    from world import story, props
    roots = {o["name"]: o for o in scene["objects"]}
    world.KEEP.clear()
    for name, desc in story.sets().items():
        if "groups" in desc:
            place_groups(roots[name], desc["groups"], levels)
            continue
        k = desc["level"]
        lv = levels[k]
        here = entry_path("levels", k)
        if "camera" in desc:
            eye, target = desc["camera"]
            cam = next(c for c in lv["children"] if c["name"] == name)
            cam["position"] = eye
            cam["_lookat"] = target
            cam.pop("rotation", None)
            continue
        o = roots.get(name)
        if o is not None:
            scene["objects"].remove(o)
            same = [c for c in lv.get("children", []) if c["name"] == name]
            rename_refs(scene, name, here + "/" + name + ("[%d]" % len(same) if same else ""))
        else:
            o = obj(name)
        lv.setdefault("children", []).append(o)
        d, s = desc["at"]
        o["position"] = [d, desc.get("y", 0.0), s]
        o["rotation"] = [0.0, desc.get("yaw", 0.0), 0.0]
        if "active" in desc:
            o["active"] = desc["active"]
        comps = [c for c in o.get("components", []) if not (c.get("type") == "MeshRenderer" and c.get("material") == "prop")]
        if "replace_renderer" in desc:
            comps = [c for c in comps if c.get("type") != "MeshRenderer"] + [desc["replace_renderer"]]
        for typ, c in desc.get("components_replace", {}).items():
            comps = [x for x in comps if x.get("type") != typ] + [c]
        if comps:
            o["components"] = comps
        else:
            o.pop("components", None)
        if desc.get("replace_children"):
            o["children"] = desc["kids"]
        else:
            o.setdefault("children", []).extend(desc.get("kids", []))
        for j, w in enumerate(desc.get("way", [])):
            marker = roots.get("%sway%d" % (name, j))
            scene["objects"].remove(marker)
            lv["children"].append(marker)
            rename_refs(scene, marker["name"], here + "/" + marker["name"])
            marker["position"] = w
        if desc.get("keep"):
            x, z, _ = route(k).pose(s, d)
            world.KEEP.setdefault(k, []).append((x, z, desc["keep"]))


def place_groups(o, groups, levels):
    """A story object that stays at the scene's root and shows a group in each of several
    levels: each group stands in the world where its level's road puts it."""
    o.pop("position", None)
    o.pop("rotation", None)
    kids = o.setdefault("children", [])
    for g in groups:
        k = g["level"]
        d, s = g["at"]
        x, z, th = route(k).pose(s, d)
        wx, wz = world.to_world(levels[k], x, z)
        yaw = levels[k].get("rotation", [0, 0, 0])[1] + math.degrees(th) + g.get("yaw", 0.0)
        kids.append(obj("lvl%d" % k, position=[round(wx, 3), 0.0, round(wz, 3)], rotation=[0.0, round(yaw, 3), 0.0],
                        children=g["kids"]))


def check_stops(scene):
    """A stop's zone and bay lie on a straight, so the bus parks square to the kerb; a level
    has at most one pick-up, as only the first stop finds the swinging door on."""
    for k, stops in TASK_STOPS.items():
        if sum(flag.startswith("pick") for flag, _, _ in stops) > 1:
            raise FixtureError("level %d: more than one pick-up; the later ones would show a shut door" % k)
        rt = route(k)
        for flag, z, _ in stops:
            if not rt.on_straight(z - 6.0, z + STOP_PARK + 12.0):
                raise FixtureError("level %d: the stop at %.0f m is not on a straight of its route" % (k, z))


# ---------------------------------------------------------------- output

def dumps(scene):
    """Stable text: two-space indent, short arrays of numbers or names on one line."""
    text = json.dumps(scene, indent=2, ensure_ascii=False)

    def collapse(m):
        inner = re.sub(r"\s+", " ", m.group(1)).strip()
        return "[" + inner + "]"

    # Arrays holding only numbers or only strings (no objects, no nested arrays).
    text = re.sub(r"\[((?:\s*(?:-?[0-9.eE+-]+|\"[^\"\n]*\")\s*,?)+\s*)\]", collapse, text)

    # Small objects holding no objects (a component, a material) on one line.
    def collapse_obj(m):
        inner = re.sub(r"\n\s*", " ", m.group(1)).strip()
        one = "{" + inner + "}"
        return one if len(one) <= 150 else m.group(0)

    text = re.sub(r"\{([^{}\[\]]*(?:\[[^\[\]{}]*\][^{}\[\]]*)*)\}", collapse_obj, text)
    return text + "\n"


def generate(which):
    slots = read_slots(HEADER)
    out = {}
    if "fixture" in which:
        s = build_fixture(slots)
        merge_extras(s, FIXTURE_EXTRA)
        out[FIXTURE] = dumps(s)
    if "content" in which:
        s = build_content(slots)
        merge_extras(s, CONTENT_EXTRA)
        lay_out(s)
        mark_objectives(s)
        out[CONTENT] = dumps(s)
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--content", action="store_true", help="also write content/scenes/Gameplay.json")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a committed file is stale")
    args = ap.parse_args(argv)
    which = {"fixture"}
    if args.content or args.check:
        which.add("content")
    try:
        files = generate(which)
    except FixtureError as e:
        print("make_driving_fixture: " + str(e), file=sys.stderr)
        return 2
    stale = []
    for path, text in files.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if args.check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
        print("wrote " + os.path.relpath(path, ROOT))
    if stale:
        print("stale (run python3 tools/make_driving_fixture.py --content): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
