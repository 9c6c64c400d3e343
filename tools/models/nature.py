"""Trees, terrain tiles, zoo animals and the story's fallen tree and landslide."""

import math

from geom import Mesh, translate, rot_x, rot_y, rot_z
from glb import Node
from kit import MAT, mesh_node
from png import value_noise, hash2
from props import rock_mesh


def crown_cards(m, cy, size, cards=3):
    """Crossed cut-out foliage cards round the Y axis, centred at height cy, plus a flat one."""
    hs = size / 2
    for k in range(cards):
        with m.at(rot_y(180 * k / cards)):
            m.quad(MAT["foliage"], (-hs, cy - hs, 0), (hs, cy - hs, 0), (hs, cy + hs, 0), (-hs, cy + hs, 0), uv=(0, 0, 1, 1))
    m.ground_quad(MAT["foliage"], -hs * 0.8, -hs * 0.8, hs * 0.8, hs * 0.8, y=cy + 0.2, uv=(0, 0, 1, 1))


def tree_broadleaf(name, height, seed):
    root, m = mesh_node(name)
    broadleaf_geometry(m, height, seed)
    return root


def broadleaf_geometry(m, height, seed):
    trunk_h = height * 0.45
    m.cylinder(MAT["bark"], 0.22 * height / 8, trunk_h + 0.6, segments=7, r_top=0.14 * height / 8)
    size = height * 0.7
    cy = trunk_h + size * 0.45
    # a solid core gives the crown body from far away, the cards give it a ragged edge
    with m.at(translate(0, cy, 0)):
        m.sphere(MAT["leaf_solid"], size * 0.33, rings=4, segments=7, smooth=False, squash=(1, 0.85, 1))
    crown_cards(m, cy, size)
    with m.at(translate(0.15 * size, cy + 0.15 * size, -0.1 * size), rot_y(30 + seed * 20)):
        crown_cards(m, 0, size * 0.6, 2)


def tree_pine(name, height):
    root, m = mesh_node(name)
    m.cylinder(MAT["bark"], 0.18, height * 0.3, segments=6)
    for k in range(3):
        y = height * (0.22 + 0.22 * k)
        r = height * (0.24 - 0.06 * k)
        with m.at(translate(0, y, 0)):
            m.cylinder(MAT["pine"], r, height * 0.38, segments=8, r_top=0.02, smooth=False)
    return root


def bush():
    root, m = mesh_node("bush")
    with m.at(translate(0, 0.5, 0)):
        m.sphere(MAT["leaf_solid"], 0.7, rings=4, segments=7, smooth=False, squash=(1.2, 0.75, 1))
    crown_cards(m, 0.6, 1.6, 2)
    return root


def smooth_window(t):
    """0 at t = 0 and 1, 1 in the middle, with flat ends (so tiles meet level)."""
    t = min(1.0, max(0.0, t))
    s = math.sin(math.pi * t)
    return s * s


def terrain(name, size, cells, height):
    root, m = mesh_node(name)
    h = size / 2
    m.heightfield(MAT["grass"], -h, -h, h, h, cells, cells, height)
    return root


def hills_height(size, amp, seed):
    def f(x, z):
        u, v = (x + size / 2) / size, (z + size / 2) / size
        n = value_noise(u * 3, v * 3, 3, seed) * 0.7 + value_noise(u * 6, v * 6, 6, seed + 1) * 0.3
        return amp * n * smooth_window(u) * smooth_window(v)
    return f


def slope_height(size, rise, seed):
    """Rises from 0 at -X to `rise` at +X; along Z it repeats every tile, so tiles chain."""
    def f(x, z):
        u, v = (x + size / 2) / size, (z + size / 2) / size
        base = rise * (0.5 - 0.5 * math.cos(math.pi * u))
        n = value_noise(u * 4, v * 4, 4, seed) - 0.5
        return max(0.0, base + rise * 0.25 * n * math.sin(math.pi * u))
    return f


def fallen_tree():
    """A broken tree lying across the road along X (12 m), root plate at +X."""
    root, m = mesh_node("fallen_tree")
    with m.at(translate(5.5, 0.45, 0), rot_z(90)):
        m.cylinder(MAT["bark"], 0.42, 11.0, segments=8, r_top=0.2)
    with m.at(translate(6.0, 0.9, 0), rot_z(90)):
        m.cylinder(MAT["dirt"], 1.4, 0.5, segments=9, smooth=False)
    for k in range(5):
        x = -1.0 - 1.1 * k
        side = 1 if k % 2 else -1
        with m.at(translate(x, 0.5, 0), rot_x(side * 60), rot_z(20)):
            m.cylinder(MAT["bark"], 0.1, 2.2, segments=5, r_top=0.04)
    for k, (x, z) in enumerate(((-3.5, 0.8), (-5.0, -0.9), (-4.2, 0.0), (-2.4, -0.6))):
        with m.at(translate(x, 0.9, z), rot_y(40 * k), rot_x(70)):
            m.quad(MAT["foliage"], (-1.6, -1.6, 0), (1.6, -1.6, 0), (1.6, 1.6, 0), (-1.6, 1.6, 0), uv=(0, 0, 1, 1))
        with m.at(translate(x, 1.2, z), rot_y(40 * k + 90)):
            m.quad(MAT["foliage"], (-1.5, -1.2, 0), (1.5, -1.2, 0), (1.5, 1.5, 0), (-1.5, 1.5, 0), uv=(0, 0, 1, 1))
    return root, {"views": [((4, 6, 10), (0, 0.6, 0))]}


def landslide():
    """A pile of earth and boulders across the road, 14 m along X and 9 m deep."""
    root, m = mesh_node("landslide")
    def h(x, z):
        r = (x / 7) ** 2 + (z / 4.5) ** 2
        return max(0.0, 2.6 * (1 - r)) * (0.8 + 0.4 * value_noise(x * 0.5 + 10, z * 0.5 + 10, 64, 3))
    m.heightfield(MAT["dirt"], -7.5, -5, 7.5, 5, 10, 7, h)
    for k in range(9):
        x = (hash2(k, 1, 77) - 0.5) * 11
        z = (hash2(k, 2, 77) - 0.5) * 6
        r = 0.5 + 0.9 * hash2(k, 3, 77)
        rock_mesh(m, MAT["rock"], r, 40 + k, (1, 0.75, 1), (x, h(x, z) + r * 0.3, z))
    return root, {"views": [((6, 7, 13), (0, 1, 0))]}


def animal_box(m, mat, c, s):
    m.box(mat, c, s)


def giraffe():
    root, m = mesh_node("zoo_giraffe")
    hide = MAT["hide_giraffe"]
    m.box(hide, (0, 2.1, 0), (0.8, 0.9, 1.8))
    for x in (-0.28, 0.28):
        for z in (-0.7, 0.7):
            m.box(hide, (x, 0.85, z), (0.16, 1.7, 0.16))
    with m.at(translate(0, 2.4, 0.7), rot_x(25)):
        m.box(hide, (0, 1.0, 0), (0.3, 2.2, 0.35))
    m.box(hide, (0, 4.45, 1.35), (0.32, 0.34, 0.7))
    m.box(MAT["hair_brown"], (0.1, 4.7, 1.2), (0.05, 0.2, 0.05))
    m.box(MAT["hair_brown"], (-0.1, 4.7, 1.2), (0.05, 0.2, 0.05))
    m.box(hide, (0, 2.0, -1.0), (0.06, 0.7, 0.06))
    return root


def elephant():
    root, m = mesh_node("zoo_elephant")
    hide = MAT["hide_elephant"]
    m.box(hide, (0, 1.9, 0), (1.8, 1.7, 3.0))
    for x in (-0.55, 0.55):
        for z in (-1.0, 1.0):
            m.box(hide, (x, 0.6, z), (0.55, 1.2, 0.55))
    m.box(hide, (0, 2.3, 1.8), (1.2, 1.1, 0.9))
    for sx in (1, -1):
        m.box(hide, (sx * 0.85, 2.3, 1.6), (0.1, 1.0, 0.9))
        m.box(MAT["white"], (sx * 0.3, 1.65, 2.3), (0.08, 0.08, 0.5))
    for k in range(4):
        m.box(hide, (0, 1.7 - k * 0.38, 2.3 + k * 0.04), (0.3 - k * 0.03, 0.4, 0.3 - k * 0.03))
    m.box(hide, (0, 1.9, -1.55), (0.06, 0.8, 0.06))
    return root


def zebra():
    root, m = mesh_node("zoo_zebra")
    hide = MAT["hide_zebra"]
    m.box(hide, (0, 1.1, 0), (0.55, 0.6, 1.5))
    for x in (-0.18, 0.18):
        for z in (-0.55, 0.55):
            m.box(hide, (x, 0.42, z), (0.12, 0.85, 0.12))
    with m.at(translate(0, 1.3, 0.7), rot_x(35)):
        m.box(hide, (0, 0.3, 0), (0.22, 0.7, 0.3))
    m.box(hide, (0, 1.6, 1.1), (0.22, 0.25, 0.55))
    m.box(MAT["trim_black"], (0, 1.65, 0.7), (0.05, 0.5, 0.2))
    return root


def lion():
    root, m = mesh_node("zoo_lion")
    fur = MAT["hide_lion"]
    m.box(fur, (0, 0.75, 0), (0.55, 0.5, 1.4))
    for x in (-0.17, 0.17):
        for z in (-0.5, 0.5):
            m.box(fur, (x, 0.3, z), (0.14, 0.6, 0.14))
    m.box(MAT["mane"], (0, 0.95, 0.75), (0.75, 0.7, 0.35))
    m.box(fur, (0, 0.95, 0.95), (0.35, 0.35, 0.35))
    m.box(MAT["trim_black"], (0, 0.9, 1.13), (0.1, 0.06, 0.02))
    with m.at(translate(0, 0.8, -0.7), rot_x(-40)):
        m.box(fur, (0, -0.35, 0), (0.05, 0.7, 0.05))
    return root


def park_tile():
    """A 20 x 20 m park: lawn, crossing gravel paths, a hedge round the edge with gaps at
    the paths, four trees, two benches and two lamps (one mesh; lamps glow at night)."""
    from props import bench_geometry
    root, m = mesh_node("park_tile")
    for x0, z0 in ((-10, -10), (1.2, -10), (-10, 1.2), (1.2, 1.2)):
        m.ground_quad(MAT["grass"], x0, z0, x0 + 8.8, z0 + 8.8)
    m.ground_quad(MAT["dirt"], -1.2, -10, 1.2, 10, y=0.0)
    m.ground_quad(MAT["dirt"], -10, -1.2, -1.2, 1.2, y=0.0)
    m.ground_quad(MAT["dirt"], 1.2, -1.2, 10, 1.2, y=0.0)
    for a in (0, 90, 180, 270):
        with m.at(rot_y(a)):
            for x0, x1 in ((-9.6, -1.8), (1.8, 9.6)):
                m.box(MAT["leaf_solid"], ((x0 + x1) / 2, 0.45, 9.6), (x1 - x0, 0.9, 0.6))
    for k, (x, z) in enumerate(((-5.5, -5.5), (5.5, -5.0), (-5.0, 5.5), (5.8, 5.8))):
        with m.at(translate(x, 0, z)):
            broadleaf_geometry(m, 7.0 + k % 2, k)
    for x, z, a in ((-2.4, 4.5, 90), (2.4, -4.5, -90)):
        with m.at(translate(x, 0, z), rot_y(a)):
            bench_geometry(m)
    for x, z in ((1.8, 1.8), (-1.8, -1.8)):
        with m.at(translate(x, 0, z)):
            m.cylinder(MAT["metal_dark"], 0.06, 3.6, segments=6)
            with m.at(translate(0, 3.6, 0)):
                m.cylinder(MAT["lamp_street"], 0.22, 0.35, segments=8, r_top=0.12)
    return root, {"views": [((16, 14, 20), (0, 1, 0)), ((16, 14, 20), (0, 1, 0), {"night": True})]}


def city_backdrop():
    """A 100 m row of tall blocks (x -50..50, 20 m deep, 12 to 40 m high) to close the city's
    edge: facades with night windows on every side, flat roofs."""
    from buildings import facade_uv
    root, m = mesh_node("city_backdrop")
    x = -50.0
    k = 0
    from buildings import facade_material
    walls = ["plaster", "plaster_ochre", "plaster_blue", "brick"]
    while x < 50.0 - 1e-6:
        f = facade_material(walls[k % 4])
        w = min(50.0 - x, 9.0 + 6.0 * hash2(k, 1, 501))
        storeys = 4 + int(9 * hash2(k, 2, 501))
        h = storeys * 3.0
        d = 14.0 + 6.0 * hash2(k, 3, 501)
        hd = d / 2
        x0, x1 = x, x + w
        bays = max(1, round(w / 3))
        m.quad(f, (x0, 0, hd), (x1, 0, hd), (x1, h, hd), (x0, h, hd), uv=facade_uv(bays, storeys, k % 4, k % 3))
        m.quad(f, (x1, 0, -hd), (x0, 0, -hd), (x0, h, -hd), (x1, h, -hd), uv=facade_uv(bays, storeys, 1, 1))
        m.quad(f, (x1, 0, hd), (x1, 0, -hd), (x1, h, -hd), (x1, h, hd), uv=facade_uv(5, storeys, 2, 2))
        m.quad(f, (x0, 0, -hd), (x0, 0, hd), (x0, h, hd), (x0, h, -hd), uv=facade_uv(5, storeys, 3, 3))
        m.ground_quad(MAT["roof_flat"], x0, -hd, x1, hd, y=h)
        x = x1
        k += 1
    return root, {"views": [((30, 30, 90), (0, 12, 0)), ((30, 30, 90), (0, 12, 0), {"night": True})]}


def rock_hillside():
    """The hillside the landslide comes down: 30 m along X, its foot along the road side
    (z = +11), a steep rock face up to a grassy crest about 13 m high at z = -1, and a
    gentle grass slope down to the ground at z = -12. A scar of fresh earth runs down the
    face where the slide broke away (x about 0), and boulders sit on its ledges and at its
    foot; the ends fall to the ground, so it stands among the hills."""
    root, m = mesh_node("rock_hillside")
    top, foot, back = -1.0, 11.0, -12.0
    def h(x, z):
        ends = math.sin(math.pi * min(1.0, max(0.0, (x + 15.0) / 30.0))) ** 0.7
        if z >= top:
            rise = 1.0 - min(1.0, (z - top) / (foot - top)) ** 1.6   # steep near the foot, rounded at the crest
        else:
            rise = 0.5 - 0.5 * math.cos(math.pi * min(1.0, (z - back) / (top - back)))
        n = value_noise(x * 0.25 + 5, z * 0.25 + 5, 64, 711) - 0.5
        return max(0.0, ends * (13.0 * rise + 3.0 * n * rise))
    def scar(x, z):
        return abs(x - 1.5 * math.sin(z * 0.3)) < 2.6 - 0.08 * (foot - z) and z > top - 1.0
    nx, nz = 30, 23
    for i in range(nx):
        for j in range(nz):
            xa, xb = -15.0 + 30.0 * i / nx, -15.0 + 30.0 * (i + 1) / nx
            za, zb = back + (foot - back) * j / nz, back + (foot - back) * (j + 1) / nz
            pts = [(xa, h(xa, zb), zb), (xb, h(xb, zb), zb), (xb, h(xb, za), za), (xa, h(xa, za), za)]
            # Steep cells are bare rock, the scar is earth, the rest grass.
            dx = (pts[1][1] + pts[2][1] - pts[0][1] - pts[3][1]) / 2 / (xb - xa)
            dz = (pts[0][1] + pts[1][1] - pts[2][1] - pts[3][1]) / 2 / (zb - za)
            steep = math.hypot(dx, dz) > 0.95
            mx, mz = (xa + xb) / 2, (za + zb) / 2
            mat = MAT["dirt"] if scar(mx, mz) and steep else MAT["rock_cliff"] if steep else MAT["grass"]
            m.poly(mat, pts, [(q[0] / mat.scale, -q[2] / mat.scale) for q in pts])
    for k in range(14):
        x = (hash2(k, 1, 91) - 0.5) * 24
        z = top + (foot - top) * hash2(k, 2, 91) ** 0.6
        r = 0.5 + 1.1 * hash2(k, 3, 91)
        rock_mesh(m, MAT["rock"], r, 120 + k, (1, 0.7, 1), (x, h(x, z) + r * 0.2, z))
    return root, {"views": [((14, 9, 30), (0, 5, 0)), ((0, 4, 34), (0, 5, 0))]}


def mountain_ring():
    """Hills all round the world's edge: a ring from 300 m to 500 m out, rising from the
    ground to rocky peaks of up to 260 m, so no plain runs to the horizon. Scale the node to fit a
    larger world."""
    root, m = mesh_node("mountain_ring")
    seg, rings = 64, 6
    r0, r1 = 300.0, 500.0
    def h(a, t):
        n = value_noise(a * 8, t * 3, 8, 601) * 0.65 + value_noise(a * 24, t * 6, 24, 602) * 0.35
        return 260.0 * n ** 1.2 * math.sin(math.pi * t) ** 0.5
    def pt(i, j):
        a = i / seg
        t = j / rings
        r = r0 + (r1 - r0) * t
        th = 2 * math.pi * a
        return (r * math.sin(th), h(a, t), r * math.cos(th))
    mat = MAT["grass"]
    for i in range(seg):
        for j in range(rings):
            p = [pt(i, j), pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1)]
            uvs = [(q[0] / 40, q[2] / 40) for q in p]
            # wind upwards whichever way the ring runs
            top = sum(q[1] for q in p) / 4 > 110.0   # bare rock above the grass line
            m.poly(MAT["rock_far"] if top else mat, [p[0], p[3], p[2], p[1]], [uvs[0], uvs[3], uvs[2], uvs[1]])
    return root, {"views": [((0, 160, 700), (0, 20, 0)), ((0, 30, 0.1), (0, 30, 400), {"fov": 80})]}


def models():
    out = {}
    out["mountain_ring"] = mountain_ring()
    out["park_tile"] = park_tile()
    out["city_backdrop"] = city_backdrop()
    out["tree_broadleaf"] = (tree_broadleaf("tree_broadleaf", 8.0, 0), {})
    out["tree_small"] = (tree_broadleaf("tree_small", 5.0, 1), {})
    out["tree_pine"] = (tree_pine("tree_pine", 10.0), {})
    out["bush"] = (bush(), {})
    out["terrain_flat"] = (terrain("terrain_flat", 50.0, 2, lambda x, z: 0.0), {})
    out["terrain_hills"] = (terrain("terrain_hills", 50.0, 20, hills_height(50.0, 9.0, 201)), {})
    out["terrain_mountain"] = (terrain("terrain_mountain", 100.0, 25, hills_height(100.0, 38.0, 301)), {})
    out["terrain_slope"] = (terrain("terrain_slope", 50.0, 20, slope_height(50.0, 14.0, 401)), {})
    out["fallen_tree"] = fallen_tree()
    out["landslide"] = landslide()
    out["rock_hillside"] = rock_hillside()
    for fn in (giraffe, elephant, zebra, lion):
        n = fn()
        out[n.name] = (n, {})
    return out
