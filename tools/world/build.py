"""Lays the shipped driving scene's levels onto their routes and builds the world around
them: roads with kerbs and lane lines, crash barriers, the city's blocks and the hill
line's hills and woods, the tunnels, and the points the route is driven by (arrows, traffic
and collectibles: extras.py).

Positions of a level's own objects are written in road coordinates by the scene tool
(x to the road's left, y up, z metres along the route: see route.py); `bend` moves them onto the route.
An object may carry two keys of ours, removed here:
    "_lookat": [x, y, z]   a camera: it is turned towards that road point
    "_roadkids": true      its children are in road coordinates, the object itself stays
                           at the level's origin
Geometry made here is in the level's own frame already.
"""

import math
import random

from . import extras, figures, props, story
from .route import LANE, ROAD_WIDTH, SAMPLE, route

CITY_LEVELS = range(0, 5)

MATERIALS = {
    "asphalt": {"color": [0.36, 0.36, 0.38, 1]},
    "laneline": {"color": [0.95, 0.95, 0.9, 1]},
    "kerb": {"color": [0.72, 0.72, 0.7, 1]},
    "pavement": {"color": [0.62, 0.6, 0.56, 1]},
    "barrier": {"color": [0.85, 0.85, 0.88, 1]},
    "barrierfail": {"color": [0.9, 0.2, 0.15, 1]},
    "arrow": {"color": [1.0, 0.8, 0.05, 1]},
    "hill": {"color": [0.3, 0.5, 0.24, 1]},
    "hillfar": {"color": [0.38, 0.52, 0.4, 1]},
}
TEXTURES = {"facade": {"file": "models/textures/facade_windows.png"}}


def deg(r):
    return round(math.degrees(r), 3)


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, position=None, rotation=None, components=None, children=None, active=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, size, material):
    return {"type": "MeshRenderer", "mesh": shape, "size": r3(size), "material": material}


def solid(size, center=None):
    c = {"type": "BoxCollider", "size": r3(size)}
    if center:
        c["center"] = r3(center)
    return c


def fail_block(size):
    # The bus's script counts a solid object named "fail" as the crash that loses a level.
    return {"type": "MeshCollider", "mesh": "cube", "size": r3(size)}


def look_at(eye, target):
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0.0]


# ---------------------------------------------------------------- frames

def level_roots(scene):
    return [o for o in scene["objects"] if o["name"] == "levels"]


def to_world(level_root, x, z):
    """A point of the level's frame in the world."""
    px, _, pz = level_root.get("position", [0, 0, 0])
    yaw = math.radians(level_root.get("rotation", [0, 0, 0])[1])
    return px + x * math.cos(yaw) + z * math.sin(yaw), pz - x * math.sin(yaw) + z * math.cos(yaw)


def road_point(rt, p):
    """Road coordinates [d, y, s] to the level's frame: (position, heading radians)."""
    x, z, th = rt.pose(p[2], p[0])
    return [x, p[1], z], th


def bend_object(rt, o):
    p = o.get("position", [0.0, 0.0, 0.0])
    pos, th = road_point(rt, p)
    # An animator moving the object itself plays poses in road coordinates as well.
    for c in o.get("components", []):
        if c.get("type") == "Animator" and c.get("keys"):
            for key in c["keys"]:
                kp, kth = road_point(rt, key.get("position", p))
                key["position"] = r3(kp)
                kr = list(key.get("rotation", [0.0, 0.0, 0.0]))
                kr[1] += math.degrees(kth)
                key["rotation"] = r3(kr)
    o["position"] = r3(pos)
    target = o.pop("_lookat", None)
    if target is not None:
        tpos, _ = road_point(rt, target)
        o["rotation"] = look_at(pos, tpos)
    else:
        rot = list(o.get("rotation", [0.0, 0.0, 0.0]))
        rot[1] = rot[1] + math.degrees(th)
        if any(abs(v) > 1e-9 for v in rot):
            o["rotation"] = r3(rot)


def bend(scene):
    """Moves every level's own objects from road coordinates onto its route."""
    for k, lv in enumerate(level_roots(scene)):
        rt = route(k)
        for ch in lv.get("children", []):
            if ch.pop("_roadkids", False):
                for g in ch.get("children", []):
                    bend_object(rt, g)
            else:
                bend_object(rt, ch)


def strip_private(objects):
    for o in objects:
        o.pop("_lookat", None)
        o.pop("_roadkids", None)
        strip_private(o.get("children", []))


# ---------------------------------------------------------------- roads

def segment_pieces(rt, step):
    """(s0, s1) pieces of at most `step` metres, cut where straights and bends meet."""
    cuts = sorted({0.0, rt.length} | {a for a, _ in rt.straights} | {b for _, b in rt.straights}
                  | {a for a, _, _, _ in rt.bends} | {b for _, b, _, _ in rt.bends})
    out = []
    for a, b in zip(cuts, cuts[1:]):
        straight = rt.on_straight(a, b)
        n = 1 if straight else max(1, int(math.ceil((b - a) / step)))
        for i in range(n):
            out.append((a + (b - a) * i / n, a + (b - a) * (i + 1) / n, straight))
    return out


def strip(name, rt, s0, s1, d, width, y, height, material, extra=None, overlap=0.0):
    """A box along the route from s0 to s1, centred d to the left: a chord of the curve,
    lengthened by `overlap` so neighbouring chords of a bend close their gaps."""
    x0, z0, _ = rt.pose(s0, d)
    x1, z1, _ = rt.pose(s1, d)
    length = math.hypot(x1 - x0, z1 - z0) + overlap
    yaw = math.atan2(x1 - x0, z1 - z0)
    comps = [mesh("cube" if height > 0 else "plane", [width, max(height, 1.0) if height > 0 else 1.0, length], material)]
    if extra:
        comps += extra(width, height, length)
    return obj(name, position=[(x0 + x1) / 2, y, (z0 + z1) / 2], rotation=[0, deg(yaw), 0], components=comps)


def road(k, rt, city):
    """The carriageway, its lane line, kerbs and pavements (city) or verges (hills), and
    the start and end of the road beyond the route."""
    kids = []
    half = ROAD_WIDTH / 2
    pieces = segment_pieces(rt, 6.0)
    # The road runs on 30 m before the start and 60 m past the route's end.
    pieces = [(-30.0, 0.0, True)] + pieces + [(rt.length, rt.length + 60.0, True)]
    for i, (a, b, straight) in enumerate(pieces):
        ov = 0.0 if straight else 0.6
        kids.append(strip("asphalt%d" % i, rt, a, b, 0.0, ROAD_WIDTH + (0.4 if not straight else 0), 0.02, 0,
                          "asphalt", overlap=ov))
        if city:
            for side, sign in (("l", 1), ("r", -1)):
                kids.append(strip("kerb%s%d" % (side, i), rt, a, b, sign * (half + 0.15), 0.3, 0.07, 0.15,
                                  "kerb", overlap=ov))
                kids.append(strip("pavement%s%d" % (side, i), rt, a, b, sign * (half + 2.3), 4.0, 0.1, 0,
                                  "pavement", overlap=ov + 0.3))
    # Dashed centre line: 3 m dashes every 8 m.
    s = 2.0
    n = 0
    while s < rt.length + 50:
        kids.append(strip("dash%d" % n, rt, s, s + 4.0, 0.0, 0.15, 0.035, 0, "laneline"))
        s += 12.0
        n += 1
    # Edge lines.
    for i, (a, b, straight) in enumerate(pieces):
        for side, sign in (("l", 1), ("r", -1)):
            kids.append(strip("edge%s%d" % (side, i), rt, a, b, sign * (half - 0.3), 0.15, 0.035, 0, "laneline",
                              overlap=0.0 if straight else 0.4))
    return obj("road", children=kids)


def barriers(k, rt, city, avoid=()):
    """Crash barriers. On the outside of every bend they are "fail" blocks: a bus that
    goes straight on instead of turning meets them. On the hill line the straights have
    barriers of their own, kept clear of by a bus in its lane; in the city the buildings
    and parked vehicles stand there instead."""
    kids = []
    half = ROAD_WIDTH / 2
    n = 0
    for (a, b, ang, rad) in rt.bends:
        outside = 1 if ang > 0 else -1   # left of the road (d > 0) on a right-hand bend
        s = a - 2.0
        while s < b + 4.0:
            e = min(s + 3.0, b + 6.0)
            if k in TUNNELS and TUNNELS[k][0] - 4 < e and s < TUNNELS[k][1] + 4:
                s = e
                continue  # the tunnel's wall stands there
            kids.append(strip("fail", rt, s, e, outside * (half + 1.2), 0.5, 0.6, 1.2, "barrierfail",
                              extra=lambda w, h, l: [fail_block([w, h, l])], overlap=0.2))
            n += 1
            s = e
        # The straight-on line: a bus that does not turn leaves the road along the tangent;
        # a wall of blocks catches it there as well, wherever the bend's curve bends away.
        x0, z0, th = rt.pose(a, 0.0)
        inside = k in TUNNELS and TUNNELS[k][0] - 30 < a < TUNNELS[k][1]
        for j in range(0 if inside else 4):  # in a tunnel its wall is there
            t = 10.0 + 6.0 * j
            ex, ez = x0 + t * math.sin(th), z0 + t * math.cos(th)
            s_near, dist = rt.nearest(ex, ez)
            in_tunnel = k in TUNNELS and TUNNELS[k][0] - 12 < s_near < TUNNELS[k][1] + 12
            if dist > half + 2.0 and not in_tunnel:
                kids.append(obj("fail", position=[ex, 0.6, ez], rotation=[0, deg(th + math.pi / 2), 0], components=[
                    mesh("cube", [4.0, 1.2, 0.6], "barrierfail"), fail_block([4.0, 1.2, 0.6])]))
    if not city:
        for (a, b) in rt.straights:
            s = a + 1.0
            while s < b - 1.0:
                e = min(s + 4.0, b - 1.0)
                for sign in (1, -1):
                    if sign < 0 and any(q - 15 < e and s < q + 30 for q in avoid):
                        continue  # the stop's bay and shelter
                    kids.append(strip("barrier", rt, s, e, sign * (half + 1.2), 0.3, 0.45, 0.7, "barrier",
                                      extra=lambda w, h, l: [solid([w, h, l])]))
                s = e
    return obj("barriers", children=kids)


# Level -> (s in, s out) of its tunnel, where the "TunnelIn" and "Tunnelout" zones are.
TUNNELS = {0: (118.0, 202.0), 11: (98.0, 182.0)}


def tunnel(k, rt):
    """A tunnel over the road: walls with their colliders, a roof, and a portal at each
    end; lamps along the roof."""
    s0, s1 = TUNNELS[k]
    kids = []
    n = 0
    for a, b, straight in segment_pieces(rt, 6.0):
        lo, hi = max(a, s0), min(b, s1)
        if hi <= lo:
            continue
        ov = 0.0 if straight else 0.8
        for side, sign in (("l", 1), ("r", -1)):
            # The walls end a level like a barrier does when the bus is driven into them.
            kids.append(strip("fail", rt, lo, hi, sign * 8.0, 1.0, 3.25, 6.5, "rockdark",
                              extra=lambda w, h, l: [fail_block([w, h, l])], overlap=ov))
        kids.append(strip("roof%d" % n, rt, lo, hi, 0.0, 17.0, 6.8, 0.6, "rock", overlap=ov))
        kids.append(strip("light%d" % n, rt, lo, hi, 0.0, 0.4, 6.45, 0.1, "lamplight"))
        n += 1
    for name, s in (("portalin", s0), ("portalout", s1)):
        x, z, th = rt.pose(s, 0.0)
        kids.append(obj(name, position=[x, 0, z], rotation=[0, deg(th), 0], children=[
            obj("face", position=[0, 7.6, 0], components=[mesh("cube", [18, 2.2, 1.2], "rockdark")]),
            obj("sign", position=[0, 7.6, -0.65], components=[mesh("cube", [4, 0.8, 0.1], "arrow")])]))
    return obj("tunnel", children=kids)


def route_points(rt):
    """The line a careful driver follows: the bus's lane, one point every SAMPLE metres,
    for the tests' autopilot and the content checks."""
    kids = []
    s = 0.0
    i = 0
    while s <= rt.length + 1e-6:
        x, z, th = rt.pose(s, LANE)
        kids.append(obj("p%d" % i, position=[x, 0.0, z], rotation=[0, deg(th), 0]))
        s += 2 * SAMPLE
        i += 1
    return obj("route", children=kids)


# ---------------------------------------------------------------- scenery

# Level -> [(x, z, radius)] kept clear of scenery for the story sets.
KEEP = {}


def clear_of_road(rt, x, z, radius, clearance, k=None):
    _, dist = rt.nearest(x, z)
    if dist - radius <= ROAD_WIDTH / 2 + clearance:
        return False
    return all(math.hypot(x - kx, z - kz) > kr + radius for kx, kz, kr in KEEP.get(k, []))


# The town's buildings (content/models): shops on the street, flats behind them;
# footprint width, depth and height from the models.
SHOPS = [("building_shop_a", 10.0, 9.4, 7.6), ("building_shop_b", 10.0, 9.4, 10.6), ("building_shop_c", 12.0, 8.2, 10.6),
         ("building_shop_d", 10.0, 8.2, 7.6), ("building_shop_e", 8.0, 8.2, 13.6)]
FLATS = [("building_apartment_a", 12.4, 11.4, 17.1), ("building_apartment_b", 15.4, 11.4, 14.1),
         ("building_apartment_c", 9.4, 10.4, 23.1)]


def city_blocks(k, rt):
    """Buildings in rows along both sides, shops on the street with flats behind them,
    lamps and signals on the pavements; their windows light up at night."""
    rnd = random.Random(100 + k)
    kids = []
    n = 0
    for row, (front, kinds) in enumerate([(9.0, SHOPS), (30.0, FLATS)]):
        for sign in (1, -1):
            s = -30.0
            while s < rt.length + 70:
                kind, width, depth, h = kinds[rnd.randrange(len(kinds))]
                dd = sign * (front + depth / 2)
                x, z, th = rt.pose(s + width / 2, dd)
                rad = math.hypot(width, depth) / 2
                if clear_of_road(rt, x, z, rad * 0.8, 4.5, k):
                    yaw = deg(th) + (90 if sign > 0 else -90)   # the street front towards the road
                    kids.append(figures.thing("building%d" % n, kind, position=[x, 0, z], yaw=yaw, components=[
                        solid([width, h, depth], [0, h / 2, 0])]))
                    n += 1
                s += width + rnd.uniform(0.5, 2.0)
    # Lamps every 25 m on both pavements.
    s, m = 5.0, 0
    while s < rt.length + 40:
        for sign in (1, -1):
            x, z, th = rt.pose(s, sign * (ROAD_WIDTH / 2 + 0.8))
            if clear_of_road(rt, x, z, 0.1, 0.3, k):
                kids.append(props.lamp("lamp%d" % m, [x, 0, z], deg(th) + (90 if sign > 0 else -90)))
                m += 1
        s += 25.0
    # A traffic light on the bus's side before every junction turn, facing the bus.
    for j, (a, b, ang, rad) in enumerate(rt.bends):
        x, z, th = rt.pose(max(0.0, a - 10.0), -(ROAD_WIDTH / 2 + 0.9))
        if clear_of_road(rt, x, z, 0.1, 0.3, k):
            kids.append(props.traffic_light("signal%d" % j, [x, 0, z], deg(th) + 180))
    return obj("city", children=kids)


def parked_cars(k, rt, avoid):
    """Cars parked against the left kerb of the straights (the other lane's side), clear
    of stops: oncoming lane users must steer round nothing, the bus keeps its lane."""
    rnd = random.Random(300 + k)
    kids = []
    n = 0
    for (a, b) in rt.straights:
        s = a + 12.0
        while s < b - 36.0:  # clear of the blocks that catch a bus going straight on
            tunnel_here = k in TUNNELS and TUNNELS[k][0] - 8 < s < TUNNELS[k][1] + 8
            if all(abs(s - q) > 30 for q in avoid) and not tunnel_here and rnd.random() < 0.5:
                x, z, th = rt.pose(s, ROAD_WIDTH / 2 + 3.0)
                if clear_of_road(rt, x, z, 1.0, 0.5, k):
                    kids.append(props.car("car%d" % n, [x, 0, z], deg(th), rnd))
                    n += 1
            s += 9.0
    return obj("parked", children=kids)


def hill_country(k, rt):
    """Hills, woods and far ridges round the hill line's road."""
    rnd = random.Random(200 + k)
    kids = []
    n = 0
    s = -40.0
    while s < rt.length + 80:
        for sign in (1, -1):
            for d, spread in ((11.0, 8.0), (28.0, 14.0)):
                dd = sign * (d + rnd.uniform(0, spread))
                x, z, th = rt.pose(s + rnd.uniform(-4, 4), dd)
                if clear_of_road(rt, x, z, 1.5, 2.5, k):
                    kids.append(props.tree("tree%d" % n, [x, 0, z], rnd))
                    n += 1
        s += 13.0
    # Hills: broad mounds beyond the woods, ridges further out.
    s, m = -40.0, 0
    while s < rt.length + 100:
        for sign in (1, -1):
            for d, size in ((70.0, 60.0), (120.0, 110.0)):
                dd = sign * (d + rnd.uniform(-10, 10))
                x, z, th = rt.pose(s, dd)
                r = size / 2
                if clear_of_road(rt, x, z, r, 6.0, k):
                    h = rnd.uniform(0.25, 0.55) * size
                    kids.append(obj("hill%d" % m, position=[x, -h * 0.2, z], components=[
                        mesh("sphere", [size, h, size * rnd.uniform(0.8, 1.3)], "hill" if d < 100 else "hillfar")]))
                    m += 1
        s += 45.0
    return obj("country", children=kids)


def lay_levels(scene):
    """Bends the levels onto their routes and builds each level's world."""
    scene["assets"]["materials"].update(MATERIALS)
    scene["assets"]["materials"].update(props.MATERIALS)
    scene["assets"]["materials"].update(story.MATERIALS)
    scene["assets"]["textures"].update(TEXTURES)
    bend(scene)
    for k, lv in enumerate(level_roots(scene)):
        rt = route(k)
        city = k in CITY_LEVELS
        stops = [c for c in lv.get("children", []) if c["name"].startswith("stop") and c["name"][4:].isdigit()]
        avoid = [rt.nearest(c["position"][0], c["position"][2])[0] for c in stops]
        world = [route_points(rt), road(k, rt, city), barriers(k, rt, city, avoid)]
        if k in TUNNELS:
            s0, s1 = TUNNELS[k]
            world.append(tunnel(k, rt))
        if city:
            world += [city_blocks(k, rt), parked_cars(k, rt, avoid)]
        else:
            world += [hill_country(k, rt)]
        lv.setdefault("children", []).extend(world)
    levels = level_roots(scene)
    extras.fill(scene, levels, [route(k) for k in range(len(levels))])
    strip_private(scene["objects"])
    models = scene["assets"].setdefault("models", {})
    models.update(figures.MODELS)
    scene["assets"]["models"] = dict(sorted(models.items()))
