"""People: one rigged humanoid (11 joints; limbs blend half-and-half at knees and elbows,
every other vertex is bound to one joint) with "walk", "idle", "sit", "wave" and "phone" clips, in colour variants for passengers, villagers, the conductor and the
driver. 1.75 m tall, standing at the origin, facing +Z."""

import math

from geom import Material, Mesh, quat_axis, quat_mul
from glb import Node, Skin, Animation
from kit import MAT

# joint name, parent, offset from the parent (bind pose has no rotations)
JOINTS = [
    ("hips", None, (0, 0.95, 0)),
    ("spine", "hips", (0, 0.08, 0)),
    ("head", "spine", (0, 0.47, 0)),
    ("upperarm_l", "spine", (0.215, 0.42, 0)),
    ("lowerarm_l", "upperarm_l", (0, -0.29, 0)),
    ("upperarm_r", "spine", (-0.215, 0.42, 0)),
    ("lowerarm_r", "upperarm_r", (0, -0.29, 0)),
    ("upperleg_l", "hips", (0.095, -0.03, 0)),
    ("lowerleg_l", "upperleg_l", (0, -0.44, 0)),
    ("upperleg_r", "hips", (-0.095, -0.03, 0)),
    ("lowerleg_r", "upperleg_r", (0, -0.44, 0)),
]

WALK_SECONDS = 1.1
IDLE_SECONDS = 2.4

VARIANTS = {
    # name: skin, hair, shirt, trousers, sleeves long?, hat (colour or None), skirt?
    "person_passenger_a": ("skin_light", "hair_brown", (0.75, 0.2, 0.2), (0.2, 0.22, 0.35), True, None, False),
    "person_passenger_b": ("skin_mid", "hair_dark", (0.25, 0.55, 0.75), (0.3, 0.28, 0.25), False, None, False),
    "person_passenger_c": ("skin_dark", "hair_dark", (0.95, 0.8, 0.3), (0.15, 0.15, 0.18), True, None, True),
    "person_passenger_d": ("skin_light", "hair_grey", (0.45, 0.5, 0.35), (0.4, 0.36, 0.3), True, (0.35, 0.3, 0.25), False),
    "person_villager_a": ("skin_mid", "hair_brown", (0.55, 0.4, 0.25), (0.3, 0.35, 0.25), True, (0.85, 0.75, 0.45), False),
    "person_villager_b": ("skin_light", "hair_blond", (0.8, 0.55, 0.6), (0.45, 0.3, 0.25), False, None, True),
    "person_conductor": ("skin_mid", "hair_dark", (0.12, 0.16, 0.32), (0.12, 0.16, 0.32), True, (0.12, 0.16, 0.32), False),
    "person_driver": ("skin_light", "hair_brown", (0.62, 0.76, 0.9), (0.12, 0.16, 0.32), False, (0.12, 0.16, 0.32), False),
}


def cloth(rgb, tag):
    name = "cloth_%s_%02x%02x%02x" % (tag, int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255))
    if name not in MAT:
        MAT[name] = Material(name, tuple(rgb) + (1.0,), roughness=0.9)
    return MAT[name]


def build(name, variant):
    skin_m, hair_m, shirt, trousers, long_sleeves, hat, skirt = variant
    skin, hair = MAT[skin_m], MAT[hair_m]
    top, legs = cloth(shirt, "top"), cloth(trousers, "legs")
    root = Node(name)
    nodes = {}
    glob = {}
    for jn, parent, off in JOINTS:
        n = Node(jn, t=off)
        nodes[jn] = n
        glob[jn] = off if parent is None else tuple(glob[parent][i] + off[i] for i in range(3))
        (root if parent is None else nodes[parent]).add(n)
    order = [j[0] for j in JOINTS]
    m = Mesh("body")

    def part(joint, mat, center, size, blend=None):
        """A box bound to joint; blend = (other joint, y, "above" | "below") binds the box's
        vertices beyond y half to the other joint, so the limb bends at the knee or elbow
        without opening a gap."""
        m.joint = order.index(joint)
        before = {k: len(p.pos) for k, p in m.prims.items()}
        m.box(mat, center, size)
        if blend:
            other, y, where = blend
            for k, p in m.prims.items():
                for i in range(before.get(k, 0), len(p.pos)):
                    vy = p.pos[i][1]
                    if (vy > y) if where == "above" else (vy < y):
                        p.joints[i] = (order.index(joint), order.index(other), 0, 0)
                        p.weights[i] = (0.5, 0.5, 0.0, 0.0)

    part("hips", legs, (0, 0.94, 0), (0.34, 0.16, 0.2))
    part("spine", top, (0, 1.22, 0), (0.36, 0.36, 0.21))
    part("spine", top, (0, 1.44, 0), (0.42, 0.1, 0.22))
    part("spine", top, (0, 1.08, 0), (0.33, 0.1, 0.2))
    if skirt:
        part("hips", legs, (0, 0.8, 0), (0.4, 0.2, 0.27))
    part("head", skin, (0, 1.545, 0), (0.09, 0.08, 0.09))
    part("head", skin, (0, 1.68, 0.01), (0.2, 0.24, 0.22))
    part("head", skin, (0, 1.66, 0.13), (0.04, 0.05, 0.04))             # nose
    part("head", MAT["trim_black"], (0.05, 1.7, 0.121), (0.03, 0.025, 0.01))  # eyes
    part("head", MAT["trim_black"], (-0.05, 1.7, 0.121), (0.03, 0.025, 0.01))
    part("head", hair, (0, 1.79, -0.01), (0.22, 0.06, 0.24))
    part("head", hair, (0, 1.7, -0.1), (0.22, 0.2, 0.05))
    if hat:
        hm = cloth(hat, "hat")
        part("head", hm, (0, 1.83, 0.0), (0.24, 0.07, 0.26))
        part("head", hm, (0, 1.805, 0.14), (0.22, 0.02, 0.1))
    for side, sx in (("l", 1), ("r", -1)):
        x = sx * 0.245
        part("upperarm_" + side, top, (x, 1.33, 0), (0.1, 0.3, 0.11), ("lowerarm_" + side, 1.2, "below"))
        part("lowerarm_" + side, top if long_sleeves else skin, (x, 1.04, 0), (0.09, 0.28, 0.1),
             ("upperarm_" + side, 1.16, "above"))
        part("lowerarm_" + side, skin, (x, 0.85, 0.01), (0.08, 0.11, 0.09))
        x = sx * 0.095
        part("upperleg_" + side, legs, (x, 0.71, 0), (0.14, 0.46, 0.16), ("lowerleg_" + side, 0.5, "below"))
        part("lowerleg_" + side, legs if not skirt else skin, (x, 0.29, 0), (0.12, 0.42, 0.13),
             ("upperleg_" + side, 0.46, "above"))
        part("lowerleg_" + side, MAT["shoe"], (x, 0.04, 0.04), (0.12, 0.08, 0.26))
    m.joint = None

    # The root carries the skinned mesh, so no parent transform is ignored by it.
    root.mesh = m
    skin_obj = Skin("skeleton", [nodes[j] for j in order])
    root.skin = skin_obj
    anims = [walk(nodes), idle(nodes), sit(nodes), wave(nodes), phone(nodes)]
    return root, {"skins": [skin_obj], "animations": anims,
                  "views": [((2.0, 1.6, 3.2), (0, 0.95, 0), {"clip": "walk", "time": 0.25}),
                            ((3.0, 1.5, 0.2), (0, 0.95, 0), {"clip": "walk", "time": 0.0}),
                            ((3.0, 1.5, 1.5), (0, 0.8, 0), {"clip": "sit", "time": 0.5}),
                            ((1.0, 1.5, 3.5), (0, 1.2, 0), {"clip": "wave", "time": 0.3}),
                            ((-1.2, 1.6, 2.2), (0, 1.3, 0), {"clip": "phone", "time": 0.5})]}


def rx(deg):
    return quat_axis((1, 0, 0), deg)


def ry(deg):
    return quat_axis((0, 1, 0), deg)


def rz(deg):
    return quat_axis((0, 0, 1), deg)


def walk(nodes):
    a = Animation("walk")
    keys = 12
    times = [WALK_SECONDS * k / keys for k in range(keys + 1)]
    ph = [2 * math.pi * k / keys for k in range(keys + 1)]
    a.track(nodes["hips"], "translation", times, [(0, 0.95 + 0.022 * math.cos(2 * p), 0) for p in ph])
    a.track(nodes["hips"], "rotation", times, [ry(-5 * math.sin(p)) for p in ph])
    a.track(nodes["spine"], "rotation", times, [quat_mul(ry(9 * math.sin(p)), rx(4)) for p in ph])
    a.track(nodes["head"], "rotation", times, [ry(-4 * math.sin(p)) for p in ph])
    for side, sgn, rz_sign in (("l", 1, 1), ("r", -1, -1)):
        a.track(nodes["upperleg_" + side], "rotation", times, [rx(-28 * sgn * math.sin(p)) for p in ph])
        a.track(nodes["lowerleg_" + side], "rotation", times,
                [rx(4 + 48 * max(0.0, sgn * math.cos(p)) ** 1.5) for p in ph])
        a.track(nodes["upperarm_" + side], "rotation", times,
                [quat_mul(rz(rz_sign * 6), rx(22 * sgn * math.sin(p))) for p in ph])
        a.track(nodes["lowerarm_" + side], "rotation", times, [rx(-18 - 10 * sgn * math.sin(p)) for p in ph])
    return a


def idle(nodes):
    a = Animation("idle")
    keys = 8
    times = [IDLE_SECONDS * k / keys for k in range(keys + 1)]
    ph = [2 * math.pi * k / keys for k in range(keys + 1)]
    a.track(nodes["hips"], "translation", times, [(0.01 * math.sin(p), 0.95 - 0.004 * math.cos(2 * p), 0) for p in ph])
    a.track(nodes["spine"], "rotation", times, [rx(2 + 1.5 * math.sin(2 * p)) for p in ph])
    a.track(nodes["head"], "rotation", times, [quat_mul(ry(12 * math.sin(p)), rx(-2)) for p in ph])
    for side, sgn in (("l", 1), ("r", -1)):
        a.track(nodes["upperarm_" + side], "rotation", times, [quat_mul(rz(sgn * (5 + 1.5 * math.sin(2 * p))), rx(2)) for p in ph])
        a.track(nodes["lowerarm_" + side], "rotation", times, [rx(-8) for p in ph])
        a.track(nodes["upperleg_" + side], "rotation", times, [rz(sgn * 2.0) for p in ph])
        a.track(nodes["lowerleg_" + side], "rotation", times, [rx(2) for p in ph])
    return a


def sit(nodes):
    """Seated on a 0.45 m seat whose front edge is at the origin: hips drop and move back,
    thighs level, shins down, hands on the knees. Two keys of the same pose (a still loop)."""
    a = Animation("sit")
    times = [0.0, 2.0]
    a.track(nodes["hips"], "translation", times, [(0, 0.52, -0.22)] * 2)
    a.track(nodes["spine"], "rotation", times, [rx(-4)] * 2)
    for side in ("l", "r"):
        a.track(nodes["upperleg_" + side], "rotation", times, [rx(-88)] * 2)
        a.track(nodes["lowerleg_" + side], "rotation", times, [rx(88)] * 2)
        a.track(nodes["upperarm_" + side], "rotation", times, [rx(-30)] * 2)
        a.track(nodes["lowerarm_" + side], "rotation", times, [rx(-45)] * 2)
    return a


def wave(nodes):
    """Standing, waving the right hand over the head (1.2 s loop)."""
    a = Animation("wave")
    keys = 8
    times = [1.2 * k / keys for k in range(keys + 1)]
    ph = [2 * math.pi * k / keys for k in range(keys + 1)]
    a.track(nodes["hips"], "translation", times, [(0, 0.95, 0)] * (keys + 1))
    a.track(nodes["upperarm_r"], "rotation", times, [rz(-150) for p in ph])
    a.track(nodes["lowerarm_r"], "rotation", times, [rz(25 * math.sin(p)) for p in ph])
    a.track(nodes["upperarm_l"], "rotation", times, [rz(5) for p in ph])
    a.track(nodes["head"], "rotation", times, [rz(-4 * math.sin(p)) for p in ph])
    return a


def phone(nodes):
    """Standing on the phone (2.4 s loop): the right hand at the cheek, its elbow down and
    forward, the head leaning towards it and nodding now and then."""
    a = Animation("phone")
    keys = 8
    times = [2.4 * k / keys for k in range(keys + 1)]
    ph = [2 * math.pi * k / keys for k in range(keys + 1)]
    a.track(nodes["hips"], "translation", times, [(0.01 * math.sin(p), 0.95, 0) for p in ph])
    a.track(nodes["spine"], "rotation", times, [rx(2) for p in ph])
    a.track(nodes["head"], "rotation", times, [quat_mul(rz(8), rx(4 + 3 * max(0.0, math.sin(2 * p)))) for p in ph])
    a.track(nodes["upperarm_r"], "rotation", times, [quat_mul(rz(-25), rx(-60)) for p in ph])
    a.track(nodes["lowerarm_r"], "rotation", times, [rx(-150) for p in ph])
    a.track(nodes["upperarm_l"], "rotation", times, [quat_mul(rz(5), rx(2)) for p in ph])
    a.track(nodes["lowerarm_l"], "rotation", times, [rx(-8) for p in ph])
    return a


# Children share the skeleton and clips, scaled down as a whole (the girl and the boy of
# the village scenes).
CHILDREN = {
    "person_child_girl": (0.72, ("skin_light", "hair_brown", (0.9, 0.4, 0.55), (0.3, 0.3, 0.5), False, None, True)),
    "person_child_boy": (0.7, ("skin_mid", "hair_dark", (0.3, 0.6, 0.3), (0.25, 0.3, 0.45), False, None, False)),
}


def scaled(built, k):
    """The same person, every length multiplied by k (nodes, vertices, clip translations)."""
    root, extra = built
    for n in root.walk():
        n.t = tuple(v * k for v in n.t)
        if n.mesh is not None:
            for p in n.mesh.prims.values():
                p.pos = [(x * k, y * k, z * k) for x, y, z in p.pos]
    for an in extra["animations"]:
        an.channels = [(node, path, times, [tuple(v * k for v in val) for val in values] if path == "translation" else values)
                       for node, path, times, values in an.channels]
    extra["views"] = [(tuple(c * k for c in v[0]), tuple(c * k for c in v[1])) + tuple(v[2:]) for v in extra["views"]]
    return root, extra


def models():
    out = {name: build(name, v) for name, v in VARIANTS.items()}
    for name, (k, v) in CHILDREN.items():
        out[name] = scaled(build(name, v), k)
    return out
