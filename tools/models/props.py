"""Street and story props: lamps, cars, the truck, fences and barriers, the tunnel, route
arrows, the road block, the burnt car and the pyre, benches and cones, the hot-air balloon."""

import math

from geom import Mesh, translate, rot_x, rot_y, rot_z, quat_axis
from glb import Node
from kit import MAT, mesh_node, paint
from bus import wheel_mesh
from png import hash2
import textures


def street_lamp():
    """A 7 m pole at the origin; the arm reaches 1.8 m towards +Z, where the lamp hangs."""
    root, m = mesh_node("street_lamp")
    m.cylinder(MAT["metal_dark"], 0.14, 0.6, segments=8)
    with m.at(translate(0, 0.6, 0)):
        m.cylinder(MAT["metal_dark"], 0.08, 6.4, segments=8, r_top=0.06)
    with m.at(translate(0, 6.9, 0), rot_x(80)):
        m.cylinder(MAT["metal_dark"], 0.05, 1.9, segments=6)
    lamp, lm = mesh_node("lamp", t=(0, 7.15, 1.8))
    lm.box(MAT["metal_dark"], (0, 0.08, 0), (0.35, 0.16, 0.7))
    lm.box(MAT["lamp_street"], (0, -0.01, 0), (0.3, 0.02, 0.6), faces="-y+x-x+z-z")
    root.add(lamp)
    lamp.add(Node("light", t=(0, -0.1, 0)))
    return root, {"nodes": ("lamp", "light"), "views": [((7, 7, 11), (0, 4, 0.9)), ((3, 5, 6), (0, 6, 1.5), {"night": True})]}


# The police car's light bar: a blue and a red beacon on the roof. Each lit lens is a node
# of its own that a scene can drop into the bar to blink it; the unlit lens under it shows then.
BEACONS = (("beacon_blue", 0.3, "lens_blue", "lamp_blue"), ("beacon_red", -0.3, "lens_red", "lamp_brake"))
BEACON_Y, BEACON_Z = 1.6, -0.55


def car(name, colour, burnt=False, police=False):
    """A 4.3 m hatchback: wheels, head and brake lights as nodes like the buses'. A police
    car wears dark blue paint with a white band and carries a light bar (BEACONS)."""
    root = Node(name)
    bn, m = mesh_node("body")
    root.add(bn)
    body = MAT["soot"] if burnt else paint("paint_" + name, colour)
    glass = MAT["soot"] if burnt else MAT["glass_dark"]
    hw = 0.88
    # lower body as a side profile extruded across the car
    with m.at(rot_y(-90)):
        m.prism(body, [(-2.15, 0.3), (2.15, 0.3), (2.15, 0.72), (1.95, 0.92), (-2.05, 0.95), (-2.15, 0.8)], -hw, hw)
        m.prism(glass, [(-1.75, 0.94), (1.0, 0.92), (0.35, 1.42), (-1.55, 1.44)], -hw + 0.06, hw - 0.06)
        m.prism(body, [(-1.6, 1.42), (0.4, 1.40), (0.3, 1.46), (-1.5, 1.47)], -hw + 0.04, hw - 0.04)
    m.box(MAT["trim_black"], (0, 0.36, 2.16), (1.7, 0.14, 0.06))
    m.box(MAT["trim_black"], (0, 0.36, -2.16), (1.7, 0.14, 0.06))
    for sx in (1, -1):
        m.box(MAT["trim_black"], (sx * (hw + 0.08), 1.0, 0.95), (0.14, 0.1, 0.16))
    if police:
        for sx in (1, -1):
            m.box(MAT["white"], (sx * (hw + 0.005), 0.6, -0.1), (0.02, 0.2, 3.2))
        m.box(MAT["white"], (0, 0.935, 1.35), (1.2, 0.02, 0.8))   # the bonnet's roundel
        m.box(MAT["trim_black"], (0, 1.5, BEACON_Z), (1.2, 0.07, 0.3))
        for node, x, unlit, lit in BEACONS:
            m.box(MAT[unlit], (x, BEACON_Y, BEACON_Z), (0.48, 0.11, 0.24))
            ln, lm = mesh_node(node, t=(x, BEACON_Y, BEACON_Z))
            lm.box(MAT[lit], (0, 0, 0), (0.5, 0.13, 0.26))
            root.add(ln)
    if burnt:
        for k in range(6):
            x = (hash2(k, 1, 9) - 0.5) * 1.4
            z = (hash2(k, 2, 9) - 0.5) * 3.0
            m.box(MAT["ember"], (x, 0.93 + 0.02 * k, z), (0.3, 0.04, 0.4))
        root.add(Node("fire_point", t=(0, 1.2, 0.8)))
    else:
        hn, hm = mesh_node("headlights")
        kn, km = mesh_node("brakelights")
        for sx in (1, -1):
            hm.box(MAT["lamp_head"], (sx * 0.62, 0.7, 2.16), (0.34, 0.12, 0.02))
            km.box(MAT["lamp_brake"], (sx * 0.68, 0.78, -2.16), (0.24, 0.14, 0.02))
        root.add(hn, kn)
    wheel = wheel_mesh(0.31, 0.2, "wheel")
    for wn, sx, z in (("wheel_fl", 1, 1.35), ("wheel_fr", -1, 1.35), ("wheel_rl", 1, -1.3), ("wheel_rr", -1, -1.3)):
        if burnt:
            root.add(Node(wn, t=(sx * 0.8, 0.25, z), r=quat_axis((0, 0, 1), sx * 8), mesh=wheel))
        else:
            root.add(Node(wn, t=(sx * 0.8, 0.31, z), mesh=wheel))
    return root


def truck(name="truck"):
    """An 8.5 m box truck: cab at the front (+Z), cargo box behind."""
    root = Node(name)
    bn, m = mesh_node("body")
    root.add(bn)
    cab = paint("paint_truck_cab", (0.2, 0.35, 0.65))
    m.box(cab, (0, 1.6, 3.15), (2.4, 2.0, 2.1))
    m.box(cab, (0, 0.8, 3.25), (2.4, 0.5, 2.0), faces="+x-x+z")
    m.quad(MAT["glass_dark"], (-1.1, 1.75, 4.21), (1.1, 1.75, 4.21), (1.1, 2.45, 4.21), (-1.1, 2.45, 4.21), uv=(0, 0, 1, 1))
    for sx in (1, -1):
        pts = [(sx * 1.21, 1.8, 3.5), (sx * 1.21, 1.8, 2.5), (sx * 1.21, 2.45, 2.5), (sx * 1.21, 2.45, 3.5)]
        m.poly(MAT["glass_dark"], pts if sx > 0 else [pts[1], pts[0], pts[3], pts[2]], [(0, 0)] * 4)
        m.box(MAT["trim_black"], (sx * 1.35, 2.0, 4.0), (0.08, 0.4, 0.08))
    m.box(MAT["white"], (0, 2.2, -1.1), (2.5, 3.0, 6.4))
    m.box(MAT["metal_dark"], (0, 0.55, -0.5), (1.8, 0.3, 8.2))
    m.box(MAT["trim_black"], (0, 0.5, 4.25), (2.4, 0.3, 0.1))
    hn, hm = mesh_node("headlights")
    kn, km = mesh_node("brakelights")
    for sx in (1, -1):
        hm.box(MAT["lamp_head"], (sx * 0.9, 0.85, 4.26), (0.3, 0.15, 0.02))
        km.box(MAT["lamp_brake"], (sx * 1.0, 0.8, -4.31), (0.2, 0.2, 0.02))
    root.add(hn, kn)
    wheel = wheel_mesh(0.5, 0.32, "wheel")
    for wn, sx, z in (("wheel_fl", 1, 3.0), ("wheel_fr", -1, 3.0), ("wheel_rl", 1, -2.6), ("wheel_rr", -1, -2.6)):
        root.add(Node(wn, t=(sx * 1.02, 0.5, z), mesh=wheel))
    return root


def fence_chainlink():
    """3 m of 2 m high wire fence along X, posts at both ends."""
    root, m = mesh_node("fence_chainlink")
    m.quad(MAT["chainlink"], (-1.5, 0.05, 0), (1.5, 0.05, 0), (1.5, 2.0, 0), (-1.5, 2.0, 0), uv=(0, 0, 3, 2))
    for x in (-1.5, 1.5):
        with m.at(translate(x, 0, 0)):
            m.cylinder(MAT["metal_grey"], 0.04, 2.1, segments=6)
    m.box(MAT["metal_grey"], (0, 2.0, 0), (3.0, 0.04, 0.04))
    return root


def fence_wood():
    """3 m of picket fence along X, 1.1 m high."""
    root, m = mesh_node("fence_wood")
    for k in range(12):
        x = -1.375 + k * 0.25
        m.prism(MAT["wood"], [(x - 0.05, 0), (x + 0.05, 0), (x + 0.05, 1.0), (x, 1.1), (x - 0.05, 1.0)], -0.02, 0.02)
    for y in (0.3, 0.8):
        m.box(MAT["wood"], (0, y, -0.045), (3.0, 0.08, 0.05))
    return root


def barrier_guardrail():
    """4 m of steel guard rail along X for road edges, posts every 2 m."""
    root, m = mesh_node("barrier_guardrail")
    for x in (-1.0, 1.0):
        m.box(MAT["metal_dark"], (x, 0.4, -0.08), (0.12, 0.8, 0.12))
    m.box(MAT["metal_grey"], (0, 0.62, 0.0), (4.0, 0.32, 0.04))
    m.box(MAT["metal_grey"], (0, 0.62, 0.03), (4.0, 0.1, 0.04))
    for x in (-1.0, 1.0):
        m.box(MAT["lamp_indicator"], (x, 0.62, 0.06), (0.08, 0.08, 0.01), faces="+z")
    return root


def barrier_concrete():
    """3 m concrete road barrier along X (the safety shape), 0.8 m high."""
    root, m = mesh_node("barrier_concrete")
    with m.at(rot_y(90)):
        m.prism(MAT["concrete"], [(-0.3, 0), (0.3, 0), (0.3, 0.08), (0.12, 0.3), (0.08, 0.8), (-0.08, 0.8), (-0.12, 0.3), (-0.3, 0.08)], -1.5, 1.5)
    for x in (-1.0, 1.0):
        m.box(MAT["red"], (x, 0.55, 0.101), (0.6, 0.1, 0.01), faces="+z")
    return root


def rock_mesh(m, mat, r, seed, squash=(1, 0.7, 1), centre=(0, 0, 0)):
    """A low-poly boulder: a sphere with every vertex pushed in or out repeatably."""
    rings, segs = 5, 8
    def pt(i, j):
        th = math.pi * i / rings
        ph = 2 * math.pi * (j % segs) / segs
        k = 0.75 + 0.45 * hash2(i, j % segs if 0 < i < rings else 0, seed)
        d = (math.sin(th) * math.sin(ph), math.cos(th), math.sin(th) * math.cos(ph))
        return (centre[0] + d[0] * r * k * squash[0], centre[1] + d[1] * r * k * squash[1], centre[2] + d[2] * r * k * squash[2])
    for i in range(rings):
        for j in range(segs):
            a, b, c, d = pt(i, j), pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1)
            uv = [(j / segs, i / rings), (j / segs, (i + 1) / rings), ((j + 1) / segs, (i + 1) / rings)]
            if i > 0:
                m.poly(mat, [a, b, c], uv)
            if i < rings - 1:
                m.poly(mat, [a, c, d], [uv[0], uv[2], ((j + 1) / segs, i / rings)])


def rock(name, r, seed, squash):
    root, m = mesh_node(name)
    rock_mesh(m, MAT["rock"], r, seed, squash, (0, r * squash[1] * 0.55, 0))
    return root


def tunnel_portal():
    """The tunnel mouth at z = 0 facing +Z for a 10 m road: a concrete face around the arch,
    10 m of lit lining going in (to -Z) and a grassy hill over it."""
    root, m = mesh_node("tunnel_portal")
    arch_pts = tunnel_arch()
    face_w, face_h = 24.0, 11.0
    c = (0.0, 4.0)
    for (a, b) in zip(arch_pts, arch_pts[1:]):
        ea, eb = _to_rect(a, c, face_w / 2, face_h), _to_rect(b, c, face_w / 2, face_h)
        quad = [(b[0], b[1], 0.0), (a[0], a[1], 0.0), (ea[0], ea[1], 0.0), (eb[0], eb[1], 0.0)]
        for corner in ((-face_w / 2, face_h), (face_w / 2, face_h)):
            if _between_corner(ea, eb, corner):
                quad.insert(3, (corner[0], corner[1], 0.0))
        m.poly(MAT["concrete"], quad, [(q[0] / 3, -q[1] / 3) for q in quad])
    m.box(MAT["concrete"], (0, face_h + 0.3, 0.2), (face_w + 0.6, 0.6, 0.6))
    r = textures.sign_rect(textures.sign_index("TUNNEL"), 5.0, 0.6)
    m.box(MAT["trim_black"], (0, 9.6, 0.05), (5.0, 0.6, 0.1), uv={"+z": (MAT["signs"], r)})
    lining(m, 0.0, -10.0)
    # the hill: a mound over the lining, falling to the ground at its sides and back
    def h(x, z):
        fx = max(0.0, 1 - (abs(x) / 22) ** 2)
        fz = 1.0 if z > -14 else max(0.0, 1 - ((-z - 14) / 16) ** 2)
        return (face_h + 0.6) * fx * fz
    m.heightfield(MAT["grass"], -22, -30, 22, 0.6, 11, 8, h)
    # the hill's front beside the concrete face
    for sx in (1, -1):
        for k in range(5):
            xa, xb = sx * (12 + 2 * k), sx * (14 + 2 * k)
            if sx < 0:
                xa, xb = xb, xa
            m.quad(MAT["grass"], (xa, 0, 0.6), (xb, 0, 0.6), (xb, h(xb, 0.6), 0.6), (xa, h(xa, 0.6), 0.6))
    root.add(Node("entry_point", t=(0, 0, 2)))
    return root, {"nodes": ("entry_point",), "views": [((10, 7, 26), (0, 4, 0))]}


def tunnel_arch():
    """The opening, from the right foot up over the top to the left foot (x, y)."""
    pts = [(5.0, 0.0), (5.0, 4.0)]
    for k in range(1, 12):
        a = math.pi * k / 12
        pts.append((5.0 * math.cos(a), 4.0 + 3.0 * math.sin(a)))
    pts += [(-5.0, 4.0), (-5.0, 0.0)]
    return pts


def _to_rect(p, c, hw, top):
    dx, dy = p[0] - c[0], p[1] - c[1]
    if abs(dy) < 1e-9 and p[1] <= c[1]:
        return (math.copysign(hw, dx), p[1])
    ts = []
    if dx > 1e-9:
        ts.append((hw - c[0]) / dx)
    if dx < -1e-9:
        ts.append((-hw - c[0]) / dx)
    if dy > 1e-9:
        ts.append((top - c[1]) / dy)
    t = min(ts)
    q = (c[0] + dx * t, c[1] + dy * t)
    if p[1] <= c[1]:   # below the arch's spring line: go straight out sideways
        return (math.copysign(hw, dx), p[1])
    return q


def _between_corner(ea, eb, corner):
    on_side = lambda e: abs(abs(e[0]) - abs(corner[0])) < 1e-6 and e[0] * corner[0] > 0
    on_top = lambda e: abs(e[1] - corner[1]) < 1e-6
    return (on_side(ea) and on_top(eb)) or (on_top(ea) and on_side(eb))


def lining(m, z0, z1):
    """Inside walls and vault of the tunnel between z0 > z1, facing in, with lamps."""
    pts = tunnel_arch()
    for a, b in zip(pts, pts[1:]):
        # the opening outline runs right -> over -> left; inward faces wind with it along -Z
        m.quad(MAT["concrete"], (a[0], a[1], z0), (b[0], b[1], z0), (b[0], b[1], z1), (a[0], a[1], z1))
    for k in range(int(abs(z0 - z1) // 5)):
        z = z0 - 2.5 - 5 * k
        m.box(MAT["lamp_street"], (3.9, 5.8, z), (0.3, 0.1, 1.2), faces="-y-x+z-z")
        m.box(MAT["lamp_street"], (-3.9, 5.8, z), (0.3, 0.1, 1.2), faces="-y+x+z-z")


def tunnel_section():
    """10 m of tunnel lining (z from -5 to 5) to continue a portal inside."""
    root, m = mesh_node("tunnel_section")
    lining(m, 5.0, -5.0)
    return root, {"views": [((0, 3, 12), (0, 3, 0))]}


def route_arrow():
    """A floating arrow pointing +Z, 2.4 m long, its underside 2.5 m above the ground."""
    root, m = mesh_node("route_arrow")
    with m.at(translate(0, 2.5, 0), rot_x(90)):   # local z (extrusion) becomes world -y
        m.prism(MAT["arrow"], [(-0.35, -1.2), (0.35, -1.2), (0.35, 0.2), (-0.35, 0.2)], -0.3, 0)
        m.prism(MAT["arrow"], [(-1.0, 0.2), (1.0, 0.2), (0.0, 1.2)], -0.3, 0)
    return root, {"views": [((4, 5, 5), (0, 2.6, 0))]}


def route_sign(name, right):
    """A chevron board on two posts, facing +Z: its chevrons point to the right (+X, the
    right of a driver who faces the board) or to the left."""
    root, m = mesh_node(name)
    m.quad(MAT["arrow_board"], (-1.0, 1.0, 0.06), (1.0, 1.0, 0.06), (1.0, 2.0, 0.06), (-1.0, 2.0, 0.06),
           uv=(0, 0, 1, 1) if right else (1, 0, 0, 1))
    m.box(MAT["trim_black"], (0, 1.5, 0.0), (2.0, 1.0, 0.1), faces="-z+x-x+y-y")
    for x in (-0.7, 0.7):
        m.box(MAT["metal_grey"], (x, 0.5, -0.08), (0.08, 1.0, 0.08))
    return root, {"views": [((1.5, 2, 5), (0, 1.4, 0))]}


def road_block():
    """Across a 7 m road (along X): two striped barriers, a "ROAD CLOSED" board, cones and
    a flashing lamp node."""
    root, m = mesh_node("road_block")
    for cx in (-2.2, 2.2):
        for k in range(6):
            mat = MAT["red"] if k % 2 == 0 else MAT["white"]
            m.box(mat, (cx - 1.25 + k * 0.5 + 0.25, 1.0, 0), (0.5, 0.3, 0.06))
        for x in (cx - 1.1, cx + 1.1):
            with m.at(translate(x, 0, 0), rot_z(0)):
                m.box(MAT["metal_dark"], (0, 0.55, 0.2), (0.06, 1.1, 0.06))
                m.box(MAT["metal_dark"], (0, 0.55, -0.2), (0.06, 1.1, 0.06))
    r = textures.sign_rect(textures.sign_index("ROAD CLOSED"), 3.2, 0.5)
    m.box(MAT["white"], (0, 1.5, 0), (3.2, 0.5, 0.06), uv={"+z": (MAT["signs"], r), "-z": (MAT["signs"], r)})
    with m.at(translate(0, 0, 0)):
        m.cylinder(MAT["metal_grey"], 0.04, 1.2, segments=6)
    for x in (-3.3, -1.7, 0.0, 1.7, 3.3):
        with m.at(translate(x, 0, 1.2)):
            cone(m)
    ln, lm = mesh_node("lamp", t=(2.2, 1.25, 0))
    lm.box(MAT["lamp_indicator"], (0, 0.1, 0), (0.16, 0.2, 0.16))
    root.add(ln)
    return root, {"nodes": ("lamp",), "views": [((3, 3, 8), (0, 1, 0))]}


def cone(m):
    m.box(MAT["orange"], (0, 0.02, 0), (0.38, 0.04, 0.38))
    m.cylinder(MAT["orange"], 0.16, 0.7, segments=8, r_top=0.03)
    with m.at(translate(0, 0.35, 0)):
        m.cylinder(MAT["white"], 0.095, 0.12, segments=8, r_top=0.08, caps=False)


def traffic_cone():
    root, m = mesh_node("traffic_cone")
    cone(m)
    return root, {}


def bench():
    """A 1.8 m park bench along X, seat facing +Z."""
    root, m = mesh_node("bench")
    bench_geometry(m)
    return root, {}


def bench_geometry(m):
    for k in range(3):
        m.box(MAT["wood"], (0, 0.45, 0.05 + k * 0.14 - 0.15), (1.8, 0.04, 0.11))
    for k in range(2):
        m.box(MAT["wood"], (0, 0.65 + k * 0.15, -0.24), (1.8, 0.1, 0.03))
    for x in (-0.75, 0.75):
        m.box(MAT["metal_dark"], (x, 0.22, 0), (0.06, 0.45, 0.4))
        m.box(MAT["metal_dark"], (x, 0.62, -0.26), (0.06, 0.4, 0.04))


def pyre():
    """A stack of logs with glowing embers; fire_point marks where flames rise."""
    root, m = mesh_node("pyre")
    for k in range(8):
        a = 45 * k
        with m.at(rot_y(a), translate(0, 0.0, 0.25), rot_x(-62)):
            m.cylinder(MAT["bark"], 0.09, 1.6, segments=6)
    for k in range(4):
        with m.at(rot_y(30 + 90 * k), translate(0, 0.12, 0), rot_z(90)):
            m.cylinder(MAT["bark"], 0.1, 1.4, segments=6)
    m.cylinder(MAT["ember"], 0.7, 0.15, segments=10)
    m.cylinder(MAT["soot"], 1.3, 0.02, segments=12)
    root.add(Node("fire_point", t=(0, 0.6, 0)))
    return root, {"nodes": ("fire_point",), "views": [((2.5, 2, 3.5), (0, 0.6, 0))]}


def balloon():
    """The hot-air balloon: origin under the basket; the envelope reaches 19 m up."""
    root, m = mesh_node("hot_air_balloon")
    m.box(MAT["basket"], (0, 0.55, 0), (1.4, 1.1, 1.4))
    m.box(MAT["trim_black"], (0, 1.12, 0), (1.45, 0.06, 1.45))
    for sx in (1, -1):
        for sz in (1, -1):
            a = (sx * 0.65, 1.1, sz * 0.65)
            b = (sx * 1.5, 6.3, sz * 1.5)
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
            ang_x = math.degrees(math.atan2(b[2] - a[2], b[1] - a[1]))
            ang_z = -math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            ln = math.dist(a, b)
            with m.at(translate(*mid), rot_x(ang_x), rot_z(ang_z)):
                m.box(MAT["trim_black"], (0, 0, 0), (0.03, ln, 0.03))
    with m.at(translate(0, 5.8, 0)):
        m.cylinder(MAT["balloon"], 1.6, 3.2, segments=12, r_top=5.2, caps=False)
    with m.at(translate(0, 12.6, 0)):
        m.sphere(MAT["balloon"], 6.0, rings=8, segments=12, squash=(1, 1.1, 1))
    bn, bm = mesh_node("burner", t=(0, 2.0, 0))
    bm.box(MAT["ember"], (0, 0, 0), (0.3, 0.3, 0.3))
    root.add(bn)
    return root, {"nodes": ("burner",)}


def traffic_light():
    """A signal pole at the origin facing +Z (towards the traffic it stops), 3.6 m high.
    Each lamp is its own emissive node; hide the ones that are off."""
    root, m = mesh_node("traffic_light")
    m.cylinder(MAT["metal_dark"], 0.07, 3.0, segments=8)
    m.box(MAT["black"], (0, 3.35, 0.0), (0.35, 1.0, 0.25))
    m.box(MAT["black"], (0, 3.88, 0.05), (0.38, 0.04, 0.32))
    for name, y, mat in (("light_red", 3.67, "lamp_brake"), ("light_amber", 3.35, "lamp_indicator"),
                         ("light_green", 3.03, "lamp_green")):
        n, lm = mesh_node(name, t=(0, y, 0.13))
        lm.cylinder(MAT[mat], 0.11, 0.02, segments=10)
        root.add(n)
        n.r = quat_axis((1, 0, 0), 90)
    return root, {"nodes": ("light_red", "light_amber", "light_green"), "views": [((1.5, 3.2, 3.5), (0, 3.0, 0))]}


def checkpoint_gate():
    """An arch over a 7 m road (along X), 5.5 m high, glowing; the bus drives through
    along Z."""
    root, m = mesh_node("checkpoint_gate")
    for x in (-4.2, 4.2):
        m.box(MAT["arrow"], (x, 2.75, 0), (0.4, 5.5, 0.4))
    m.box(MAT["arrow"], (0, 5.3, 0), (8.8, 0.4, 0.4))
    r = (0.0, 0.0, 1.0, 1.0)
    m.box(MAT["trim_black"], (0, 4.6, 0), (4.0, 0.8, 0.1), uv={"+z": (MAT["arrow_board"], r), "-z": (MAT["arrow_board"], r)})
    return root, {"views": [((6, 5, 11), (0, 2.8, 0))]}


def collectible_coin():
    """A floating token, 0.9 m across, centre 1.4 m up; spin it about Y."""
    root = Node("collectible_coin")
    n, m = mesh_node("coin", t=(0, 1.4, 0))
    with m.at(rot_x(90), translate(0, -0.06, 0)):
        m.cylinder(MAT["coin"], 0.45, 0.12, segments=16)
    with m.at(rot_x(90), translate(0, 0.061, 0)):
        m.cylinder(MAT["arrow"], 0.3, 0.01, segments=16, caps=True)
    root.add(n)
    return root, {"nodes": ("coin",), "views": [((1.5, 2.0, 2.5), (0, 1.4, 0))]}


def zoo_gate():
    """The zoo's entrance arch with its sign, 9 m wide, facing +Z."""
    root, m = mesh_node("zoo_gate")
    for x in (-4.0, 4.0):
        m.box(MAT["wood"], (x, 2.2, 0), (0.6, 4.4, 0.6))
    m.box(MAT["wood"], (0, 4.6, 0), (9.0, 0.5, 0.7))
    r = textures.sign_rect(textures.sign_index("ZOO"), 5.0, 1.0)
    m.box(MAT["green"], (0, 5.4, 0), (5.0, 1.0, 0.15), uv={"+z": (MAT["signs"], r), "-z": (MAT["signs"], r)})
    return root, {"views": [((5, 4, 11), (0, 3, 0))]}


def office_set():
    """The phone-order set: a desk with a desk phone, a chair and a bus poster, on a 4 x 4 m
    floor with two walls; node phone is the handset on the desk."""
    root, m = mesh_node("office_set")
    m.ground_quad(MAT["wood"], -2, -2, 2, 2)
    m.quad(MAT["plaster_blue"], (-2, 0, -2), (2, 0, -2), (2, 2.8, -2), (-2, 2.8, -2))
    m.quad(MAT["plaster_blue"], (-2, 0, 2), (-2, 0, -2), (-2, 2.8, -2), (-2, 2.8, 2))
    m.box(MAT["wood"], (0, 0.74, -0.9), (1.6, 0.06, 0.8))
    for x in (-0.72, 0.72):
        m.box(MAT["metal_dark"], (x, 0.36, -0.9), (0.06, 0.72, 0.7))
    m.box(MAT["black"], (-0.4, 0.98, -1.1), (0.5, 0.4, 0.04))       # screen
    m.box(MAT["black"], (-0.4, 0.78, -1.1), (0.1, 0.04, 0.1))
    m.box(MAT["seat_blue"], (0, 0.48, -0.1), (0.5, 0.08, 0.5))
    m.box(MAT["seat_blue"], (0, 0.8, 0.14), (0.5, 0.6, 0.06))
    m.box(MAT["metal_dark"], (0, 0.24, -0.1), (0.06, 0.48, 0.06))
    import bus
    m.box(bus.livery_material(bus.CITY), (0.6, 1.7, -1.98), (1.2, 0.5, 0.02), uv={"+z": (0, 0, 1, 1)})
    pn, pm = mesh_node("phone", t=(0.45, 0.77, -0.85))
    pm.box(MAT["black"], (0, 0.04, 0), (0.22, 0.08, 0.18))
    pm.box(MAT["red"], (0, 0.1, 0), (0.22, 0.04, 0.06))
    root.add(pn)
    return root, {"nodes": ("phone",), "views": [((1.8, 1.9, 2.2), (0, 0.8, -0.9))]}


def lake():
    """A 40 x 30 m pond: a ring of muddy shore and the water, both lying just over the
    ground around them (the ground is one plane the pond cannot dip into)."""
    root, m = mesh_node("lake")
    for mat, rx, rz, y in (("dirt", 20.0, 15.0, 0.03), ("water", 18.5, 13.8, 0.06)):
        pts = []
        for k in range(24):
            a = 2 * math.pi * k / 24
            pts.append((rx * math.cos(a), y, -rz * math.sin(a)))
        m.poly(MAT[mat], pts, [(p[0] / 4, p[2] / 4) for p in pts])
    return root, {"views": [((20, 18, 30), (0, 0, 0))]}


def models():
    out = {}
    out["traffic_light"] = traffic_light()
    out["checkpoint_gate"] = checkpoint_gate()
    out["collectible_coin"] = collectible_coin()
    out["zoo_gate"] = zoo_gate()
    out["office_set"] = office_set()
    out["lake"] = lake()
    out["street_lamp"] = street_lamp()
    for name, col in (("car_red", (0.75, 0.08, 0.06)), ("car_blue", (0.1, 0.25, 0.6)), ("car_white", (0.9, 0.9, 0.88)),
                      ("car_green", (0.12, 0.4, 0.25))):
        out[name] = (car(name, col), {"nodes": ("body", "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr", "headlights", "brakelights")})
    out["car_police"] = (car("car_police", (0.06, 0.12, 0.4), police=True),
                         {"nodes": ("body", "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr", "headlights", "brakelights")
                          + tuple(b[0] for b in BEACONS), "views": [((5, 3.5, 6), (0, 0.9, 0))]})
    out["car_burnt"] = (car("car_burnt", (0, 0, 0), burnt=True), {"nodes": ("fire_point",), "views": [((4, 3, 5), (0, 0.7, 0))]})
    out["truck"] = (truck(), {"nodes": ("body", "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr", "headlights", "brakelights")})
    for fn in (fence_chainlink, fence_wood, barrier_guardrail, barrier_concrete):
        out[fn.__name__] = (fn(), {"views": [((2.5, 2.0, 4.0), (0, 0.7, 0))]})
    out["rock_a"] = (rock("rock_a", 1.2, 5, (1.2, 0.8, 1.0)), {})
    out["rock_b"] = (rock("rock_b", 2.5, 6, (1.0, 0.6, 1.3)), {})
    out["rock_c"] = (rock("rock_c", 0.6, 7, (1.0, 0.9, 0.8)), {})
    out["tunnel_portal"] = tunnel_portal()
    out["tunnel_section"] = tunnel_section()
    out["route_arrow"] = route_arrow()
    out["route_sign_right"] = route_sign("route_sign_right", True)
    out["route_sign_left"] = route_sign("route_sign_left", False)
    out["road_block"] = road_block()
    out["traffic_cone"] = traffic_cone()
    out["bench"] = bench()
    out["pyre"] = pyre()
    out["hot_air_balloon"] = balloon()
    return out
