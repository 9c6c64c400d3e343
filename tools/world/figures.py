"""The people, animals and story props of the driving scene as models of content/models/
(made by tools/models/): rigged people whose Animator plays "walk" while they move and
idle (or their own clip) while they stand, and the props the story sets are built from.

Every model used is declared once in MODELS, which the scene tool copies into the scene's
`assets.models`; the asset is named as its file."""

import random

MODELS = {}

# The grown-ups of the town and the hill line, in the order a group takes them, so that
# neighbours in a crowd differ; the conductor and the driver are kept for their parts.
ADULTS = ["person_passenger_a", "person_villager_a", "person_passenger_c", "person_passenger_b",
          "person_villager_b", "person_passenger_d"]
CHILDREN = ["person_child_girl", "person_child_boy"]
WALK_CLIP_SPEED = 1.4   # metres a second the walk clip steps at played at rate 1

# A pose of the old stand-ins -> the clip a person plays standing.
POSE_CLIP = {"stand": "idle", "phone": "phone", "wave": "wave", "sit": "sit", "walk": "idle"}


def r3(v):
    return [round(float(x), 3) for x in v]


def model(name, **fields):
    """A MeshRenderer drawing the model `name` (declared as used)."""
    MODELS[name] = {"file": "models/%s.glb" % name}
    c = {"type": "MeshRenderer", "model": name}
    c.update(fields)
    return c


def thing(name, model_name, position=None, yaw=0.0, scale=None, components=None, children=None, active=None,
          rotation=None, **fields):
    """An object showing a model; `scale` is one factor or [x, y, z]."""
    if scale is not None:
        fields["size"] = r3(scale if isinstance(scale, (list, tuple)) else [scale] * 3)
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    rot = rotation if rotation is not None else [0, yaw, 0]
    if any(abs(v) > 1e-9 for v in rot):
        o["rotation"] = r3(rot)
    o["components"] = [model(model_name, **fields)] + list(components or [])
    if children:
        o["children"] = children
    return o


def who(rnd, pool=ADULTS):
    """One person's model, at random."""
    return pool[rnd.randrange(len(pool))]


def animator(rnd, pose="stand", walking=False, pace=None, extra=None):
    """The Animator of a person: walk while moving (the walkers' scripts set "walk"), the
    pose's clip standing; out of step with the others of a group."""
    a = {"type": "Animator", "parameters": {"walk": bool(walking)}, "clip": POSE_CLIP.get(pose, "idle"),
         "speed": round(pace / WALK_CLIP_SPEED, 3) if pace else round(rnd.uniform(0.85, 1.15), 3),
         "phase": round(rnd.uniform(0.0, 2.4), 2)}
    if extra:
        a.update(extra)
    return a


def person(name, position, yaw, rnd, pose="stand", components=None, kind=None, walking=False, pace=None):
    """A person standing (or walking, moved by a script or an animator's keys) at `position`
    facing `yaw`. `components` may bring an Animator of keys, which gains the clips."""
    kind = kind or who(rnd)
    comps = list(components or [])
    own = next((c for c in comps if c.get("type") == "Animator"), None)
    anim = animator(rnd, pose, walking, pace)
    if own is not None:
        for k, v in anim.items():
            own.setdefault(k, v)
    else:
        comps.insert(0, anim)
    return thing(name, kind, position=position, yaw=yaw, components=comps)


def people(prefix, spots, seed, pose="stand", yaw=0.0, pool=ADULTS):
    """A group: spots of [x, y, z] or [x, y, z, yaw]; each a different model in turn."""
    rnd = random.Random(seed)
    start = rnd.randrange(len(pool))
    return [person("%s%d" % (prefix, i), p[:3], yaw + (p[3] if len(p) > 3 else 0), rnd, pose,
                   kind=pool[(start + i) % len(pool)]) for i, p in enumerate(spots)]


def walk_keys(points, pace, turn=0.6):
    """Animator keys of someone walking a loop of points [x, z] at `pace` m/s, facing the
    way they go and turning at each point (`turn` seconds)."""
    import math
    n = len(points)
    yaws = [math.degrees(math.atan2(points[(i + 1) % n][0] - points[i][0], points[(i + 1) % n][1] - points[i][1]))
            for i in range(n)]
    keys = []
    t = 0.0
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        before = yaws[i - 1]
        after = before + ((yaws[i] - before + 180.0) % 360.0 - 180.0)  # the short way round
        keys.append({"time": round(t, 3), "position": r3([a[0], 0, a[1]]), "rotation": r3([0, before, 0])})
        t += turn
        keys.append({"time": round(t, 3), "position": r3([a[0], 0, a[1]]), "rotation": r3([0, after, 0])})
        t += math.hypot(b[0] - a[0], b[1] - a[1]) / pace
    keys.append({"time": round(t, 3), "position": keys[0]["position"], "rotation": keys[0]["rotation"]})
    return {"type": "Animator", "loop": True, "keys": keys}
