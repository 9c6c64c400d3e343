"""Props of the driving scene made of the built-in shapes: buildings, shops, lamps, cars,
trees, arrows, people stand-ins and the sets of the story scenes. Each returns one scene
object (children in its own frame); swapping one for a model is a change here alone."""

import math

MATERIALS = {
    "wall0": {"color": [1.0, 0.95, 0.85, 1], "texture": "facade"},
    "wall1": {"color": [0.9, 0.7, 0.6, 1], "texture": "facade"},
    "wall2": {"color": [0.85, 0.9, 1.0, 1], "texture": "facade"},
    "wall3": {"color": [1.0, 0.95, 0.7, 1], "texture": "facade"},
    "wall4": {"color": [0.8, 0.82, 0.86, 1], "texture": "facade"},
    "windows": {"color": [0.25, 0.35, 0.5, 1]}, "roof": {"color": [0.3, 0.28, 0.28, 1]},
    "shop0": {"color": [0.85, 0.25, 0.2, 1]}, "shop1": {"color": [0.2, 0.55, 0.3, 1]},
    "shop2": {"color": [0.2, 0.4, 0.8, 1]}, "shopglass": {"color": [0.55, 0.75, 0.85, 1]},
    "lamppost": {"color": [0.25, 0.27, 0.3, 1]}, "lamplight": {"color": [1.0, 0.95, 0.7, 1], "emissive": [1.0, 0.85, 0.55]},
    "car0": {"color": [0.75, 0.1, 0.1, 1]}, "car1": {"color": [0.1, 0.3, 0.7, 1]},
    "car2": {"color": [0.85, 0.85, 0.85, 1]}, "car3": {"color": [0.15, 0.15, 0.15, 1]},
    "carglass": {"color": [0.3, 0.4, 0.5, 1]}, "tyre": {"color": [0.08, 0.08, 0.08, 1]},
    "trunk": {"color": [0.4, 0.28, 0.18, 1]}, "leaves0": {"color": [0.18, 0.42, 0.16, 1]},
    "leaves1": {"color": [0.25, 0.5, 0.2, 1]}, "pine": {"color": [0.12, 0.32, 0.18, 1]},
}


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, position=None, rotation=None, components=None, children=None, active=None):
    o = {"name": name}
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


def part(name, shape, size, material, position, rotation=None):
    return obj(name, position=position, rotation=rotation, components=[mesh(shape, size, material)])


def building(name, position, yaw, width, depth, height, rnd, shop=False):
    """A block with its facade and a roof; on a street front a shop with its window and
    awning on the ground floor."""
    wall = "wall%d" % rnd.randrange(5)
    kids = [part("walls", "cube", [depth, height, width], wall, [0, height / 2, 0])]
    kids.append(part("roof", "cube", [depth + 0.6, 0.5, width + 0.6], "roof", [0, height + 0.25, 0]))
    if shop:
        kids.append(part("shopfront", "cube", [depth + 0.2, 2.6, width - 2.0], "shopglass", [0, 1.5, 0]))
        kids.append(part("awning", "cube", [depth + 2.4, 0.25, width - 1.0], "shop%d" % rnd.randrange(3), [0, 3.2, 0]))
    return obj(name, position=position, rotation=[0, yaw, 0],
               components=[{"type": "BoxCollider", "size": r3([depth, height, width]), "center": r3([0, height / 2, 0])}],
               children=kids)


def lamp(name, position, yaw):
    """A street lamp, its arm over the road (+Z); its head lights up at night."""
    from .figures import thing
    return thing(name, "street_lamp", position=position, yaw=yaw)


def traffic_light(name, position, yaw):
    """A signal facing +Z showing green (the red and amber lenses hidden)."""
    from .figures import thing
    return thing(name, "traffic_light", position=position, yaw=yaw, expand=True, children=[
        obj("traffic_light", children=[obj("light_red", active=False), obj("light_amber", active=False)])])


# The vehicles are the models of tools/models (content/models), declared as scene assets.
MODELS = {n: {"file": "models/%s.glb" % n} for n in (
    "bus_city", "bus_coach", "bus_showroom", "bus_traffic", "car_red", "car_blue", "car_white", "car_green",
    "truck")}
CAR_PAINTS = ["car_red", "car_blue", "car_white", "car_green"]


def model(name, **fields):
    c = {"type": "MeshRenderer", "model": name}
    c.update(fields)
    return c


def car_look(paint, lift=0.0, driving=False):
    """A car model (0..3 for its paint) standing on the ground, its origin `lift` m above it;
    a parked one has its lamps off, a driving one its headlights on."""
    hide = ["brakelights"] + ([] if driving else ["headlights"])
    return [obj("car_model", position=[0, -lift, 0], components=[model(CAR_PAINTS[paint % 4], hide=hide)])]


def car(name, position, yaw, rnd, solid=True):
    kids = car_look(rnd.randrange(4))
    comps = [{"type": "BoxCollider", "size": [1.8, 1.6, 4.3], "center": [0, 0.9, 0]}] if solid else None
    return obj(name, position=position, rotation=[0, yaw, 0], components=comps, children=kids)


def truck_look(lift=0.0):
    """The 8.5 m box truck model, cab forwards (+Z), its origin `lift` m above the ground."""
    return [obj("truck_model", position=[0, -lift, 0], components=[model("truck", hide=["headlights", "brakelights"])])]


def tree(name, position, rnd):
    h = rnd.uniform(4.0, 9.0)
    if rnd.random() < 0.5:
        crown = part("crown", "sphere", [h * 0.6, h * 0.6, h * 0.6], "leaves%d" % rnd.randrange(2), [0, h * 0.75, 0])
    else:
        crown = part("crown", "capsule", [h * 0.45, h * 0.9, h * 0.45], "pine", [0, h * 0.7, 0])
    return obj(name, position=position, rotation=[0, rnd.uniform(0, 360), 0], children=[
        part("trunk", "cylinder", [0.4, h * 0.5, 0.4], "trunk", [0, h * 0.25, 0]), crown])


MATERIALS.update({
    "buscity": {"color": [0.95, 0.75, 0.1, 1]}, "buscoach": {"color": [0.15, 0.45, 0.85, 1]},
    "busshow": {"color": [0.85, 0.12, 0.12, 1]}, "busglass": {"color": [0.15, 0.2, 0.28, 1]},
    "headlamp": {"color": [1.0, 1.0, 0.85, 1]},
    "taillamp": {"color": [0.9, 0.05, 0.05, 1]}, "sign": {"color": [1.0, 0.55, 0.1, 1]},
    "skin0": {"color": [0.93, 0.76, 0.62, 1]}, "skin1": {"color": [0.62, 0.43, 0.3, 1]},
    "cloth0": {"color": [0.2, 0.35, 0.7, 1]}, "cloth1": {"color": [0.75, 0.2, 0.25, 1]},
    "cloth2": {"color": [0.25, 0.6, 0.35, 1]}, "cloth3": {"color": [0.9, 0.8, 0.3, 1]},
    "cloth4": {"color": [0.35, 0.3, 0.3, 1]}, "trousers": {"color": [0.18, 0.2, 0.3, 1]},
})
BUS_LAMPS_OFF = ["brakelights", "indicator_left", "indicator_right"]  # of a bus standing or driven by the story
BUS_MODEL = {"city": "bus_city", "coach": "bus_coach", "showroom": "bus_showroom", "traffic": "bus_traffic"}


def bus_parts(livery="city", flat_tyre=False, flat="fr"):
    """A bus of the models, 12 m long, facing +Z, on the ground. With a flat tyre the
    model's parts come in as objects: the wheel `flat` ("fl" front left, "fr" front
    right) squashed on its rim, and the body sagging onto it, nose down and leaning
    towards that side."""
    name = BUS_MODEL[livery]
    if not flat_tyre:
        return [obj("bus_model", components=[model(name, hide=BUS_LAMPS_OFF)])]
    side = -1 if flat == "fl" else 1          # the game's +X is the bus's right
    # The tyre has lost its air: the wheel is a squat, bulging disc under a lowered hub,
    # tipped in at the top.
    wheel = dict(obj("wheel_" + flat, position=[side * 1.22, 0.44, 3.6], rotation=[0, 0, side * 6],
                     components=[model(name, node="wheel_" + flat)]), scale=[1.3, 0.6, 1.15])
    dark = [obj(n, active=False) for n in BUS_LAMPS_OFF]
    # Tipped 1.2 degrees down at the front and 3.5 towards the flat side (a positive roll
    # lowers the left): the corner over the flat wheel drops about 15 cm.
    pitch, roll = 1.2, -side * 3.5
    return [obj("bus_model", position=[0, -0.05, 0], rotation=[pitch, 0, roll], components=[model(name, expand=True)],
                children=[obj(name, children=[wheel] + dark)])]


def bus(name, position, yaw, livery="city", flat_tyre=False, components=None, active=None):
    return obj(name, position=position, rotation=[0, yaw, 0], components=components, active=active,
               children=bus_parts(livery, flat_tyre))


def person_parts(rnd, pose="stand"):
    skin = "skin%d" % rnd.randrange(2)
    cloth = "cloth%d" % rnd.randrange(5)
    kids = [
        part("legs", "cube", [0.36, 0.85, 0.22], "trousers", [0, 0.43, 0]),
        part("torso", "cube", [0.46, 0.62, 0.26], cloth, [0, 1.17, 0]),
        part("head", "sphere", [0.24, 0.27, 0.25], skin, [0, 1.64, 0]),
    ]
    if pose == "wave":
        kids += [part("arml", "cube", [0.12, 0.6, 0.12], cloth, [0.3, 1.65, 0], [0, 0, 160]),
                 part("armr", "cube", [0.12, 0.6, 0.12], cloth, [-0.3, 1.15, 0])]
    elif pose == "phone":
        kids += [part("arml", "cube", [0.12, 0.6, 0.12], cloth, [0.3, 1.15, 0]),
                 part("armr", "cube", [0.12, 0.45, 0.12], cloth, [-0.22, 1.45, 0.08], [-30, 0, -20]),
                 part("phone", "cube", [0.06, 0.14, 0.08], "tyre", [-0.14, 1.63, 0.05])]
    else:
        kids += [part("arml", "cube", [0.12, 0.6, 0.12], cloth, [0.3, 1.15, 0]),
                 part("armr", "cube", [0.12, 0.6, 0.12], cloth, [-0.3, 1.15, 0])]
    return kids


def person(name, position, yaw, rnd, pose="stand", components=None):
    """A rigged person model (tools/world/figures.py)."""
    from . import figures
    return figures.person(name, position, yaw, rnd, pose, components=components)
