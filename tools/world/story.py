"""The sets of the levels' stories: what each intro, cutscene and ending switches on, where
it stands on its level's route and the camera it is seen from.

A set is the game's own object (a slot of the level manager, moved under its level's
root) or scenery of ours; it stands at road coordinates [d, 0, s] of its level (d to the
road's left) and faces along the road turned by `yaw`. Its children are in its own frame
(+Z along the road, +X to the road's right). A set the story shows without turning a
camera on brings its own camera ("cam", rendered above the driving view); a set that a
camera of the level manager shows has that camera turned towards it.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "models"))
from props import BEACONS, BEACON_Y, BEACON_Z  # noqa: E402  the police car's light bar, as modelled

from . import figures, props  # noqa: E402
from .figures import person, thing  # noqa: E402
from .props import bus, obj, part  # noqa: E402

# ---------------------------------------------------------------- helpers


def cam(eye, target, depth=2):
    from .build import look_at
    return obj("cam", position=eye, rotation=look_at(eye, target),
               components=[{"type": "Camera", "depth": depth, "far": 600}])


def people(prefix, spots, seed, pose="stand", yaw=0.0, pool=figures.ADULTS):
    return figures.people(prefix, spots, seed, pose, yaw, pool)


def keys(frames, loop=False):
    """An Animator playing local poses: frames of (time, position, rotation)."""
    return {"type": "Animator", "loop": loop, "keys": [
        {"time": t, "position": [round(x, 3) for x in p], "rotation": [round(x, 3) for x in r]} for t, p, r in frames]}


MATERIALS = {
    "showroomglass": {"color": [0.55, 0.7, 0.8, 1]}, "showroomframe": {"color": [0.85, 0.85, 0.88, 1]},
    "desk": {"color": [0.45, 0.3, 0.2, 1]}, "pump": {"color": [0.85, 0.15, 0.15, 1]},
    "canopy": {"color": [0.95, 0.95, 0.95, 1]}, "canopyband": {"color": [0.1, 0.45, 0.2, 1]},
    "balloon": {"color": [0.9, 0.3, 0.15, 1]}, "balloonband": {"color": [1.0, 0.85, 0.2, 1]},
    "basket": {"color": [0.55, 0.4, 0.22, 1]},
    "rock": {"color": [0.5, 0.46, 0.42, 1]}, "rockdark": {"color": [0.38, 0.35, 0.32, 1]},
    "hut": {"color": [0.8, 0.7, 0.5, 1]}, "thatch": {"color": [0.6, 0.5, 0.25, 1]},
    "fence": {"color": [0.55, 0.42, 0.28, 1]}, "elephant": {"color": [0.5, 0.5, 0.52, 1]},
    "giraffe": {"color": [0.9, 0.7, 0.3, 1]}, "zebra": {"color": [0.92, 0.92, 0.92, 1]},
    "lion": {"color": [0.8, 0.6, 0.3, 1]}, "water": {"color": [0.25, 0.45, 0.7, 1]},
    "cone": {"color": [1.0, 0.45, 0.05, 1]},
    "stall": {"color": [0.2, 0.55, 0.3, 1]}, "veg0": {"color": [0.9, 0.2, 0.1, 1]},
    "veg1": {"color": [0.95, 0.6, 0.1, 1]}, "veg2": {"color": [0.35, 0.7, 0.2, 1]},
    "station": {"color": [0.75, 0.75, 0.78, 1]}, "stationroof": {"color": [0.25, 0.35, 0.55, 1]},
    "truck": {"color": [0.25, 0.4, 0.3, 1]}, "fountain": {"color": [0.7, 0.7, 0.72, 1]},
    "bench": {"color": [0.5, 0.35, 0.2, 1]}, "flower": {"color": [0.9, 0.3, 0.6, 1]},
}


def showroom():
    return [thing("hall", "showroom")]


def office(yaw):
    """The phone-order office: desk, screen, chair and the phone on the desk."""
    return [thing("office", "office_set", yaw=yaw)]


def tree_trunk_fallen():
    # Root plate towards -X, where the tree stood; the crown across the road.
    return [thing("trunk", "fallen_tree", yaw=180)]


HOUSES = ["house_village_a", "house_village_b", "house_village_c"]


def hut(name, x, z, yaw, kind=None):
    n = int(name[-1]) if name[-1].isdigit() else 1
    return thing(name, kind or HOUSES[n % len(HOUSES)], position=[x, 0, z], yaw=yaw)


def animal(name, kind, x, z, yaw):
    return thing(name, "zoo_" + kind, position=[x, 0, z], yaw=yaw)


def fence_line(name, x0, z0, x1, z1, gap=None):
    """Wooden fence pieces (3 m along their X) from (x0, z0) to (x1, z1); `gap` leaves out
    the pieces within that many metres of the line's middle."""
    length = math.hypot(x1 - x0, z1 - z0)
    n = max(1, int(math.ceil(length / 3.0 - 1e-6)))
    yaw = math.degrees(math.atan2(-(z1 - z0), x1 - x0))
    kids = []
    for i in range(n):
        f = (i + 0.5) / n
        if gap is not None and abs(f - 0.5) * length < gap:
            continue
        kids.append(thing("fence%d" % i, "fence_wood", position=[x0 + f * (x1 - x0), 0, z0 + f * (z1 - z0)], yaw=yaw,
                          scale=[length / (3.0 * n), 1, 1]))
    return obj(name, children=kids)


def balloon_parts():
    return [thing("balloon", "hot_air_balloon")]


def flames(size=1.0):
    """A fire as particle effects: flames licking up from the base, smoke above them."""
    return [obj("flames", components=[{"type": "ParticleEffect", "effect": "fire", "count": 160, "size": 0.45 * size,
                                       "radius": 0.45 * size, "height": 2.4 * size, "period": 0.9}]),
            obj("smoke", position=[0, 1.6 * size, 0], components=[
                {"type": "ParticleEffect", "effect": "smoke", "count": 60, "size": 0.7 * size, "radius": 0.4 * size,
                 "height": 5.0 * size, "period": 3.5}])]


ROCKS = [("rock_a", 1.2), ("rock_b", 2.5), ("rock_c", 0.6)]


def rocks(n, spread, seed, big=1.0):
    rnd = random.Random(seed)
    kids = []
    for i in range(n):
        kind, radius = ROCKS[i % len(ROCKS)]
        size = rnd.uniform(1.0, 2.6) * big / 2          # the radius the old boulders had
        kids.append(thing("rock%d" % i, kind, position=[rnd.uniform(-spread, spread), 0, rnd.uniform(-spread / 2, spread / 2)],
                          yaw=rnd.uniform(0, 360), scale=round(size / radius, 3)))
    return kids


def tumbling_rocks():
    """Boulders breaking off the hillside's face (to the road's left) one after another and
    rolling down onto the road: each turns about its middle as it goes."""
    kids = []
    # (start [x, y, z], end [x, z], seconds before it goes, seconds it takes, size)
    for i, (a, b, wait, go, size) in enumerate([
            ([-14, 6.0, 0], [-2.5, -1], 0.4, 2.6, 1.4), ([-16, 8.5, 4], [-4.5, 5], 1.0, 3.0, 1.8),
            ([-13, 5.0, -3], [-1.0, -4], 1.8, 2.4, 0.9), ([-15, 7.5, 1.5], [-3.5, 2.5], 2.6, 2.8, 1.1),
            ([-12.5, 4.0, 6], [-5.5, 8], 3.2, 2.2, 0.8)]):
        kind, radius = ROCKS[i % len(ROCKS)]
        frames = [(0, a, [0, 0, 0]), (wait, a, [0, 0, 0])]
        steps = 6
        for k in range(1, steps + 1):
            f = k / steps
            y = a[1] * (1 - f) ** 1.4 + size * 0.45
            frames.append((wait + go * f, [a[0] + (b[0] - a[0]) * f, y, a[2] + (b[1] - a[2]) * f],
                           [0, 0, -110 * k]))
        kids.append(obj("boulder%d" % i, components=[keys(frames)], children=[
            thing("rock", kind, position=[0, -size * 0.45, 0], scale=round(size / radius, 3))]))
    return kids


def facing(x, z, tx, tz):
    """The yaw that turns someone at [x, z] of a set towards [tx, tz] (+X to the right)."""
    return round(math.degrees(math.atan2(tx - x, tz - z)), 1)


def police_car(name, position, yaw):
    """The police car, its beacons flashing in turn: each lit lens drops into the light
    bar for half of every 0.8 s, the blue one while the red one shows."""
    beacons = []
    for k, (node, x, _, _) in enumerate(BEACONS):
        up, down = [x, BEACON_Y, BEACON_Z], [x, BEACON_Y - 0.2, BEACON_Z]
        a, b = (up, down) if k == 0 else (down, up)
        beacons.append(obj(node, components=[keys(
            [(0, a, [0, 0, 0]), (0.39, a, [0, 0, 0]), (0.4, b, [0, 0, 0]), (0.79, b, [0, 0, 0]), (0.8, a, [0, 0, 0])],
            loop=True)]))
    return thing(name, "car_police", position=position, yaw=yaw, expand=True, hide=["brakelights"],
                 children=[obj("car_police", children=beacons)])


# Level 3's fuel station (its middle: x to the road's right, s) and where its two pumps
# stand (x, s of the one nearer the start, s of the other): the model's pumps are 3 m either
# side of its middle along the road.
STATION = (8.5, 2.0)
PUMPS = (STATION[0], STATION[1] - 3.0, STATION[1] + 3.0)


def fuel_station():
    # Pumps along the road, the kiosk behind them, the pole sign at the kerb.
    return [thing("station", "fuel_station", yaw=-90)]


def station_hall():
    """The bus station, its bays facing the road; the doors of its right-hand bay are the
    game's `bustationdoor2` (closed, rising) and `bustationdoor` (open)."""
    return [thing("building", "bus_station", yaw=-90, expand=True, children=[
        obj("bus_station", children=[obj("bustationdoor2", active=False)])])]


def park():
    kids = [thing("park", "park_tile")]
    rnd = random.Random(77)
    kids.append(person("stroller0", [0, 0, 0], 0, rnd, components=[figures.walk_keys([[-7.5, -7.5], [-7.5, 7.5], [7.5, 7.5]], 1.1)],
                       walking=True, pace=1.1, kind="person_passenger_b"))
    kids.append(person("stroller1", [0, 0, 0], 0, rnd, components=[figures.walk_keys([[7.5, -7.5], [-7.5, -7.5]], 1.0)],
                       walking=True, pace=1.0, kind="person_villager_a"))
    return kids


# ---------------------------------------------------------------- the sets

# Level 1's runaway bus at rest: [x to the road's right, y, s, yaw] (on the pavement's top).
PUNCTURE = (7.5, 0.1, 44.0, 12.0)


def punctured_bus(name="punctured", d=0.0, active=None):
    """The runaway city bus where it came to rest with its flat tyre, as a child of a set
    standing `d` metres to the road's left at the level's start."""
    x, y, s, yaw = PUNCTURE
    return obj(name, active=active, position=[x + d, y, s], rotation=[0, yaw, 0],
               children=props.bus_parts("city", flat_tyre=True, flat="fl"))


BALLOON_D, BALLOON_S = -16, 158   # level 4's balloon field, beside the road


def balloon_flight():
    """The balloon's climb from its field (road coordinates): 24 m in 10 s, then up and
    away down the road."""
    return [(0, [BALLOON_D, 0, BALLOON_S], [0, 0, 0]), (10, [BALLOON_D, 24, BALLOON_S + 4], [0, 20, 0]),
            (40, [BALLOON_D - 20, 80, BALLOON_S + 60], [0, 45, 0])]

# slot or our own name -> (level, [d, s], yaw, children(), components to add, camera)
# camera: ("own", eye, target) in the set's frame, or ("slot", camera slot, eye [d, y, s],
# target [d, y, s]) in road coordinates. `keep` clears scenery within that many metres.

def sets():
    r = random.Random
    return {
        # Level 0: the phone order and the showroom.
        "showroomhall": dict(level=0, at=[-24, 16], yaw=-90, kids=showroom(), keep=16),
        "damybus": dict(level=0, at=[-11, 16], yaw=0, kids=props.bus_parts("showroom"), keep=7),
        "seen1": dict(level=0, at=[-14, 8], yaw=0, keep=3, kids=office(135) + [
            person("manager", [-0.2, 0, 0.2], 135 + 180, random.Random(1), "phone", kind="person_driver")]),
        "seen2": dict(level=0, at=[9, 14], yaw=-90, keep=3, kids=people("customer", [[0, 0, 0]], 2, "phone")),
        "seen3": dict(level=0, at=[-8, 14], yaw=0, keep=3, kids=people(
            "talk", [[0, 0, 0, -90], [0, 0, 2.0, 180]], 3, "stand")),
        "seen4": dict(level=0, at=[-7.5, 4], yaw=0, keep=3, kids=people("wave", [[0, 0, 0, -90]], 4, "wave")),
        "buspassengers": dict(level=0, at=[-7.5, -8], yaw=0, keep=4, kids=people(
            "waiting", [[0, 0, 0, -90], [0.5, 0, 1.2, -90], [-0.4, 0, 2.3, -80]], 5)),
        # Cameras of the level-0 intro, a tour of the showroom.
        "lelcam1": dict(level=0, camera=([6.5, 9, -14], [-14, 3, 14])),   # over the pavement, clear of the shops
        "lvecam2": dict(level=0, camera=([-4, 3, 4], [-11, 2, 16])),
        "lvlcam3": dict(level=0, camera=([-9, 2.2, 3], [-14, 1.2, 8])),
        "lvelcam4": dict(level=0, camera=([6, 14, -6], [-12, 1, 14])),
        "lvlcam5": dict(level=0, camera=([6, 2.5, 10], [-1.75, 1.8, 0])),
        "lvlcam6": dict(level=0, camera=([8, 6, -10], [-9, 1.5, 11])),

        # Level 1: the runaway bus and its puncture, the call for another one. The bus
        # swerves to the kerb and comes to rest half on the pavement with its front left
        # tyre flat (PUNCTURE); the same bus stands there in every set that is on after
        # the runaway's last frame goes off, so the call is made beside it, and it is still
        # there when the drive begins (`lvl2seen4`).
        "lvl2cutseen": dict(level=1, at=[0, 0], yaw=0, keep=0, kids=[
            cam([13, 5, 8], [-1, 1.5, 32]), punctured_bus()] + people(
                "onlooker", [[-7, 0, 28, -90], [-7.5, 0, 30, -70], [-7, 0, 33, -110], [7, 0, 35, 90]], 11)),
        "buslvl2": dict(level=1, at=[-1.75, 0], yaw=0, keep=0, replace_children=True, kids=[
            obj("child0", active=True, position=[0, 0, 22], children=props.bus_parts("city")),
            obj("child1", active=False, position=[0.5, 0, 28], rotation=[0, 12, 0], children=props.bus_parts("city")),
            obj("child2", active=False, position=[3.0, 0, 36], rotation=[0, 24, 0], children=props.bus_parts("city")),
            punctured_bus("child3", -1.75, active=False)]),
        # The driver on the phone in the road by the bus's flat corner, turned to the camera.
        "cutseen2": dict(level=1, at=[0, 0], yaw=0, keep=0, kids=[punctured_bus()] + people(
            "driver", [[4.1, 0, 51.0, -20]], 12, "phone")),
        "CUTSEEN3": dict(level=1, at=[-1.75, 0], yaw=0, keep=0, replace_children=True, kids=[
            obj("child0", active=True, components=[keys([(0, [0, 0, -70], [0, 0, 0]), (8, [0, 0, -16], [0, 0, 0])])],
                children=props.bus_parts("showroom"))]),
        "lvl2seen4": dict(level=1, at=[-PUNCTURE[0], PUNCTURE[2]], y=PUNCTURE[1], yaw=PUNCTURE[3], keep=7,
                          kids=props.bus_parts("city", flat_tyre=True, flat="fl")),
        # From the road at the bend, looking back past the driver at the bus's flat corner.
        "lvl2cam2": dict(level=1, camera=([-2.5, 1.7, 56], [-6.6, 0.6, 47.5])),
        "lookpark": dict(level=1, at=[-22, 152], yaw=0, keep=14, kids=park()),
        "lvl2cam3": dict(level=1, camera=([8, 5, 138], [-22, 1.5, 152])),

        # Level 3: refuelling at the fuel station where the level starts.
        # The station stands on the pavement beside the bus's start, its pumps (PUMPS) 5 m
        # off the bus's side; the attendant works the pump by the bus's middle, seen from
        # behind the station's far pillar, and waves it off from the other pump.
        "lvl4cutseen": dict(level=3, at=[0, 0], yaw=0, keep=0, kids=[
            cam([11.5, 2.8, -12], [4.5, 1.2, 0])] + people("attendant", [[PUMPS[0] - 2.1, 0, PUMPS[1], -90]], 31)),
        "fuelstation": dict(level=3, at=[-STATION[0], STATION[1]], yaw=0, keep=16, kids=fuel_station()),
        "lvl4cutseen2": dict(level=3, at=[-(PUMPS[0] - 1.6), PUMPS[2]], yaw=0, keep=2,
                             kids=people("attendant2", [[0, 0, 0, -90]], 31, "wave")),

        # Level 4: the hot-air balloon on its field by the road. When the bus stops to
        # watch, the burner roars and the balloon lifts off and drifts away; the flame
        # rides with it, and the launch crew is left waving on the field.
        "lvl5hotball": dict(level=4, at=[BALLOON_D, BALLOON_S], yaw=0, keep=12, active=True, kids=balloon_parts(),
                            components_replace={"Animator": dict(keys(balloon_flight()), enabled=False)}),
        "fireeffect": dict(level=4, at=[BALLOON_D, BALLOON_S], yaw=0, keep=0, kids=[
            obj("burner", position=[0, 2.2, 0], children=flames(0.9))],
            components_replace={"Animator": keys(balloon_flight())}),
        "lvl5cutseen2": dict(level=4, at=[BALLOON_D, BALLOON_S], yaw=0, keep=0, kids=people(
            "crew", [[4.5, 0, -3, -150], [5.5, 0, 0, -120], [4, 0, 3.5, -100]], 41, "wave")),
        # Its camera looks over the bus held at the zone (150 m), so the flame and the
        # rising balloon show above the bus's roof.
        "lvl5cutseencam": dict(level=4, camera=([5, 5, 133], [BALLOON_D, 10, BALLOON_S + 2])),

        # Level 5: departure from the bus station, the views, the zoo and the landslide.
        "stationhall": dict(level=5, at=[-14.75, 6.5], yaw=0, keep=18, kids=station_hall() + [
            person("conductor", [-9.5, 0, 3.5], -60, random.Random(50), "wave", kind="person_conductor")]),
        "bustationdoor2": dict(level=5, at=[-6.9, 6], yaw=-90, keep=0, replace_renderer=figures.model(
            "bus_station", node="bustationdoor2"),
            components_replace={"Animator": keys([(0, [-6.9, 0, 6], [0, -90, 0]), (3, [-6.9, 4.2, 6], [0, -90, 0])])}),
        "bustationdoor": dict(level=5, at=[-6.9, 6], yaw=-90, keep=0, y=4.2, replace_renderer=figures.model(
            "bus_station", node="bustationdoor2")),
        "damybus26lvl": dict(level=5, at=[-13.2, 6], yaw=-90, keep=0, kids=props.bus_parts("coach")),
        "lvl6fistpick": dict(level=5, at=[-7.5, 22], yaw=0, keep=3, kids=people(
            "traveller", [[0, 0, 0, -90], [0.4, 0, 1.5, -100], [-0.6, 0, 2.6, -70]], 51, "wave")),
        "lvl6strtcam": dict(level=5, camera=([10, 5, -6], [-8, 2, 10])),
        "brisvane": dict(level=5, at=[0, 95], yaw=0, keep=0, kids=[
            obj("birds", position=[0, 14, 0], children=[
                part("bird%d" % i, "cube", [1.2, 0.1, 0.35], "tyre", [x, y, z]) for i, (x, y, z) in
                enumerate([(0, 0, 0), (2, 1, 2), (-2, 0.5, 2.5), (4, 1.5, 4), (-4, 1, 4.5)])])]),
        "girlboye": dict(level=5, at=[-8, 92], yaw=0, keep=4, kids=people(
            "child", [[0, 0, 0, -90], [0, 0, 1.2, -90]], 52, "wave", pool=figures.CHILDREN)),
        # On the verge ahead of the bus that stopped for them, so the bus does not hide them.
        "lvl6camgirlboye": dict(level=5, camera=([-4.8, 1.9, 98], [-8, 1.0, 92.6])),
        "viewlake": dict(level=5, at=[-40, 140], yaw=0, keep=25, kids=[
            thing("lake", "lake")] + [dict(r, position=[r["position"][0], 0, r["position"][2] + (17 if r["position"][2] > 0 else -17)])
                                      for r in rocks(5, 18, 53, 1.5)]),
        "lvl6cutseencam": dict(level=5, camera=([-6, 9, 136], [-40, 0, 142])),   # down onto the lake
        "zoo": dict(level=5, at=[-24, 172], yaw=0, keep=16, kids=[
            fence_line("fence0", 12, -14, 12, 14), fence_line("fence1", -12, -14, -12, 14, gap=4.5),
            fence_line("fence2", -12, -14, 12, -14), fence_line("fence3", -12, 14, 12, 14),
            thing("gate", "zoo_gate", position=[-12, 0, 0], yaw=-90),
            animal("elephant", "elephant", 2, -4, 60), animal("giraffe", "giraffe", -5, 4, 120),
            animal("zebra", "zebra", 5, 6, -30), animal("lion", "lion", -3, -7, 200)]),
        "lvl6cutssencam2": dict(level=5, camera=([6, 6, 160], [-24, 1.5, 172])),
        # The rocky hillside above the road ahead stands there all along; when the bus
        # stops below it, earth slides down its scar and boulders tumble onto the road,
        # seen from the verge ahead of the bus.
        "landslidehill": dict(level=5, at=[0, 222], yaw=0, keep=20, kids=[
            thing("hillside", "rock_hillside", position=[-21, 0, 2], yaw=90)]),
        "landsliding": dict(level=5, at=[0, 222], yaw=0, keep=0, kids=[
            cam([7, 4.5, 16], [-6, 2.0, 0]),
            obj("slide", components=[keys([(0, [-15, 6.5, 2], [0, 0, 0]), (4, [-6, 0, 2], [0, 0, 0])])],
                children=[thing("earth", "landslide", yaw=90, scale=0.8)])] + tumbling_rocks()),
        "lvl6cutseen3cam": dict(level=5, camera=([8, 8, 276], [-30, 0, 300])),
        "viewvalley": dict(level=5, at=[-30, 300], yaw=0, keep=20, kids=[
            part("river", "cube", [8, 0.1, 60], "water", [0, 0.05, 0])] + rocks(4, 15, 55, 2.0)),

        # Level 6: the tree across the road and the village.
        "treefall": dict(level=6, at=[0, 134], yaw=0, keep=0, kids=[
            cam([12, 4, -12], [-2, 1.5, 0]),
            obj("tree", position=[-7, 0, 0], components=[keys([(0, [-7, 0, 0], [0, 0, 0]), (3, [-7, 0, 0], [0, 0, -88])])],
                children=[thing("standing", "tree_broadleaf", scale=1.4)])]),
        "treefallpoint": dict(level=6, at=[0, 134], yaw=0, keep=0, kids=[
            obj("log", position=[-1, 0, 0], children=tree_trunk_fallen())]),
        "villagesceen": dict(level=6, at=[0, 232], yaw=0, keep=0, kids=[
            cam([10, 5, -16], [-10, 1.5, 2])] + [
            figures.person("villager%d" % i, [x, 0, z], 0, r(60 + i), components=[figures.walk_keys([[x, z], [x + dx, z + dz]], 1.0)],
                           walking=True, pace=1.0, kind=("person_villager_a", "person_villager_b", "person_passenger_d")[i])
            for i, (x, z, dx, dz) in enumerate([(-9, -4, 0, 8), (-12, 4, 3, -6), (-8, 8, -4, 0)])] + [
            figures.person("elder", [-13.5, 0, -1.0], 60, r(64), "wave", kind="person_villager_b"),
            thing("fire", "pyre", position=[-12, 0, 0.5], children=[obj("flame", position=[0, 0.6, 0], children=flames(0.7))])]),
        "village": dict(level=6, at=[18, 232], yaw=0, keep=16, kids=[
            hut("hut0", 0, -8, 90), hut("hut1", -2, 2, 90), hut("hut2", 1, 11, 60), hut("hut3", -10, -2, 0)]),

        # Level 8: the road block at the end.
        "roadblock": dict(level=8, at=[0, 366], yaw=0, keep=0, kids=[
            thing("block", "road_block"),
            police_car("policecar", [-2.6, 0, -4.5], 60)]
            + people("officer", [[2, 0, -1.5, 180]], 81, "wave")),
        "lvl9anicam": dict(level=8, camera=([7, 3.5, 353], [0.5, 1.2, 364])),
        "lvl9cam2": dict(level=8, camera=([-12, 6, 140], [0, 1.5, 156])),

        # Level 9: the vegetable seller, the arrival with the crowd and the town's buses.
        "vegstall": dict(level=9, at=[-9, 156], yaw=-90, keep=5, kids=[
            part("table", "cube", [3, 0.9, 1.4], "stall", [0, 0.45, 0]),
            part("roof", "cube", [3.4, 0.15, 2], "shop1", [0, 2.5, 0])] +
            [part("veg%d" % i, "sphere", [0.5, 0.4, 0.5], "veg%d" % (i % 3), [-1.1 + 0.45 * i, 1.05, 0]) for i in range(6)] +
            people("seller", [[0, 0, -1.2, 0]], 91)),
        "lvl10cam": dict(level=9, camera=([-4.5, 2.4, 166], [-9, 1.2, 156])),   # ahead of the bus, on the stall's side
        # The crowd is one object that two stories switch on: the runaway bus of level 1
        # and the arrival of level 9. It stays at the scene's root with a group standing in
        # each level's world.
        "crowd": dict(groups=[
            # Along both verges round the front of the arriving bus, facing it.
            dict(level=9, at=[0, 362], yaw=0, kids=people(
                "fan", [[x, 0, z, facing(x, z, 1.75, -4)] for x, z in [
                    (6.4, -2), (7.6, -0.5), (6.6, 1.5), (8.2, 2.5), (6.9, 4.5), (8.0, 6.0), (6.5, 7.5),
                    (-6.4, -3), (-7.5, -1), (-6.6, 1), (-8.0, 2.5), (-6.8, 4.5), (-7.8, 6.5)]], 92, "wave")),
            dict(level=1, at=[0, 0], yaw=0, kids=people(
                "bystander", [[7.5, 0, 24, -120], [8.5, 0, 25.5, -100], [7.2, 0, 27, -90], [9.0, 0, 28.5, -110],
                              [7.8, 0, 30.5, -80], [8.8, 0, 32, -60]], 93, "wave"))]),
        # The town's buses wait in the far lane at the end of the route; the arrival sends
        # them off along it (nothing else switches them on, so they are on from the start).
        "bus1": dict(level=9, at=[1.75, 345], yaw=180, keep=0, active=True, kids=props.bus_parts("traffic"),
                     way=[[1.75, 0, 300], [1.75, 0, 240]]),
        "bus2": dict(level=9, at=[1.75, 362], yaw=180, keep=0, active=True, kids=props.bus_parts("coach"),
                     way=[[1.75, 0, 318], [1.75, 0, 258]]),
        # From the right verge ahead of the bus, looking back over the crowd at its front.
        "lvl10cam2": dict(level=9, camera=([-6.8, 2.6, 374], [-0.5, 1.2, 357])),

        # Level 10: the opening scene and the view at 150 m.
        "lvl11cutseen": dict(level=10, at=[0, 0], yaw=0, keep=0, kids=people(
            "farewell", [[-7.5, 0, 6, -90], [-7.5, 0, 7.5, -90], [-8, 0, 9, -80]], 101, "wave")),
        "lvl11cam1": dict(level=10, camera=([8, 4, -10], [-6, 1.5, 6])),
        "lvl11cam": dict(level=10, camera=([8, 7, 138], [-30, 0, 160])),
        "viewfields": dict(level=10, at=[-32, 160], yaw=0, keep=18, kids=[
            hut("barn", 0, 0, 30, kind="house_village_b"), part("field", "cube", [20, 0.1, 30], "thatch", [10, 0.05, 10])]),
        "lvl8anicam": dict(level=7, camera=([8, 7, 138], [-30, 0, 160])),
        "viewmill": dict(level=7, at=[-30, 160], yaw=0, keep=14, kids=[
            part("tower", "cylinder", [4, 12, 4], "hut", [0, 6, 0]), part("cap", "sphere", [4.4, 3, 4.4], "thatch", [0, 12, 0]),
            part("sail0", "cube", [0.4, 11, 1.2], "canopy", [0, 11, 2.3], [0, 0, 45]),
            part("sail1", "cube", [0.4, 11, 1.2], "canopy", [0, 11, 2.3], [0, 0, -45])]),
        # Set back behind the drop-off's shelter, so the stop and its camera stand in front of it.
        "stationhall7": dict(level=7, at=[-27, 318], yaw=0, keep=18, kids=station_hall()),
    }
