"""Road modules on a 10 m grid: a 7 m carriageway (two 3.5 m lanes) between 0.25 m kerbs
0.15 m high and 1.25 m sidewalks, so a straight is 10 m wide. The road surface is y = 0.
Rural pieces have no kerbs: 7 m of asphalt between 1.5 m grass verges."""

import math

from geom import Mesh
from glb import Node
from kit import MAT

CARRIAGE = 3.5   # half width of the asphalt
KERB = 3.75      # outer edge of the kerb stone
WALK = 5.0       # outer edge of the sidewalk
KERB_H = 0.15
MARK_Y = 0.012


def offset(path, d):
    """Points of the path (a list of ((x, z), (tx, tz))) moved d to the left."""
    return [(p[0] + t[1] * d, p[1] - t[0] * d) for p, t in path]


def wall(m, mat, pts, y0, y1):
    """Vertical strip along pts, facing to the right of travel."""
    for a, b in zip(pts, pts[1:]):
        m.quad(mat, (a[0], y0, a[1]), (b[0], y0, b[1]), (b[0], y1, b[1]), (a[0], y1, a[1]))


def strip(m, mat, path, d0, d1, y=0.0, world_uv=True):
    """An upward strip between left offsets d0 < d1 along the path."""
    right, left = offset(path, d0), offset(path, d1)
    if world_uv:
        s = mat.scale
        for i in range(len(path) - 1):
            pts = [(right[i][0], y, right[i][1]), (right[i + 1][0], y, right[i + 1][1]),
                   (left[i + 1][0], y, left[i + 1][1]), (left[i][0], y, left[i][1])]
            _up_poly(m, mat, pts, [(q[0] / s, -q[2] / s) for q in pts])
    else:
        m.ribbon(mat, left, right, y=y)


def _up_poly(m, mat, pts, uvs):
    a, b, c = pts[0], pts[1], pts[2]
    n = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2])
    if n < 0:
        pts, uvs = list(reversed(pts)), list(reversed(uvs))
    m.poly(mat, pts, uvs)


def dashes(m, mat, path, d, width, dash=3.0, period=5.0, start=1.0):
    """A dashed line at left offset d: dash metres on, from `start` within each period."""
    s_acc = [0.0]
    for (p, _), (q, _) in zip(path, path[1:]):
        s_acc.append(s_acc[-1] + math.dist(p, q))
    total = s_acc[-1]
    k = 0
    while k * period + start < total - 0.01:
        a, b = k * period + start, min(total, k * period + start + dash)
        sub = sample_between(path, s_acc, a, b)
        strip(m, mat, sub, d - width / 2, d + width / 2, MARK_Y)
        k += 1


def sample_between(path, s_acc, a, b, steps=4):
    out = []
    for i in range(steps + 1):
        s = a + (b - a) * i / steps
        j = 0
        while j < len(s_acc) - 2 and s_acc[j + 1] < s:
            j += 1
        f = (s - s_acc[j]) / max(1e-9, s_acc[j + 1] - s_acc[j])
        (p, t), (q, u) = path[j], path[j + 1]
        pt = (p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f)
        tx, tz = t[0] + (u[0] - t[0]) * f, t[1] + (u[1] - t[1]) * f
        n = math.hypot(tx, tz)
        out.append((pt, (tx / n, tz / n)))
    return out


def street_section(m, path, markings=True, kerbs=(True, True)):
    """Asphalt, kerbs, sidewalks and lane markings along a path."""
    strip(m, MAT["asphalt"], path, -CARRIAGE, CARRIAGE)
    for side, on in zip((1, -1), kerbs):
        if not on:
            continue
        inner, outer = offset(path, side * CARRIAGE), offset(path, side * WALK)
        a, b = sorted((side * CARRIAGE, side * KERB))
        strip(m, MAT["kerb"], path, a, b, KERB_H)
        a, b = sorted((side * KERB, side * WALK))
        strip(m, MAT["paving"], path, a, b, KERB_H)
        if side > 0:
            wall(m, MAT["kerb"], inner, 0, KERB_H)
            wall(m, MAT["kerb"], list(reversed(outer)), 0, KERB_H)
        else:
            wall(m, MAT["kerb"], list(reversed(inner)), 0, KERB_H)
            wall(m, MAT["kerb"], outer, 0, KERB_H)
    if markings:
        dashes(m, MAT["marking_white"], path, 0.0, 0.12)
        for d in (-3.25, 3.25):
            strip(m, MAT["marking_white"], path, d - 0.06, d + 0.06, MARK_Y)


def straight_path(length=10.0, steps=1):
    return [((0.0, -length / 2 + length * i / steps), (0.0, 1.0)) for i in range(steps + 1)]


def curve_path(radius, centre=(-10.0, -10.0), steps=12):
    out = []
    for i in range(steps + 1):
        th = math.pi / 2 * i / steps
        out.append(((centre[0] + radius * math.cos(th), centre[1] + radius * math.sin(th)), (-math.sin(th), math.cos(th))))
    return out


def road_straight():
    m = Mesh("road")
    street_section(m, straight_path())
    return Node("road_straight", mesh=m)


def road_crosswalk():
    m = Mesh("road")
    street_section(m, straight_path(), markings=False)
    for d in (-3.25, 3.25):
        strip(m, MAT["marking_white"], straight_path(), d - 0.06, d + 0.06, MARK_Y)
    for k in range(7):
        x = -3.0 + k * 1.0
        m.ground_quad(MAT["marking_white"], x - 0.25, -1.5, x + 0.25, 1.5, y=MARK_Y)
    for z in (-2.2, 2.2):    # stop lines before the stripes
        m.ground_quad(MAT["marking_white"], -3.3, z - 0.15, 3.3, z + 0.15, y=MARK_Y)
    return Node("road_crosswalk", mesh=m)


def road_curve():
    m = Mesh("road")
    path = curve_path(15.0)
    street_section(m, path)
    # fill the square outside the sidewalks with grass, so the piece tiles as 20 x 20
    inner = offset(path, -WALK)
    pts = [(-10.0, 0.0, -10.0)] + [(p[0], 0.0, p[1]) for p in inner]
    _up_poly(m, MAT["grass"], pts, [(q[0] / 6, -q[2] / 6) for q in pts])
    outer = offset(path, WALK)
    for i in range(len(outer) - 1):
        a, b = outer[i], outer[i + 1]
        ea, eb = _to_square(a), _to_square(b)
        quad = [(a[0], 0.0, a[1]), (b[0], 0.0, b[1]), (eb[0], 0.0, eb[1]), (ea[0], 0.0, ea[1])]
        if abs(ea[0] - 10) < 1e-6 and abs(eb[1] - 10) < 1e-6:  # the square's corner lies between
            quad.insert(3, (10.0, 0.0, 10.0))
        _up_poly(m, MAT["grass"], quad, [(q[0] / 6, -q[2] / 6) for q in quad])
    return Node("road_curve", mesh=m)


def _to_square(p, c=(-10.0, -10.0)):
    """Where the ray from the curve's centre through p meets the 20 x 20 square's far edges."""
    dx, dz = p[0] - c[0], p[1] - c[1]
    tx = (10 - c[0]) / dx if dx > 1e-9 else 1e9
    tz = (10 - c[1]) / dz if dz > 1e-9 else 1e9
    t = min(tx, tz)
    return (c[0] + dx * t, c[1] + dz * t)


def _corner(m, x0, z0, sx, sz):
    """A sidewalk corner square (1.5 m) whose kerbs face the carriageway on two sides."""
    xa, xb = sorted((x0, x0 + sx * 1.5))
    za, zb = sorted((z0, z0 + sz * 1.5))
    m.box(MAT["paving"], ((xa + xb) / 2, KERB_H / 2, (za + zb) / 2), (xb - xa, KERB_H, zb - za),
          faces="+y" + ("-x" if sx > 0 else "+x") + ("-z" if sz > 0 else "+z"))


def road_crossing():
    m = Mesh("road")
    m.ground_quad(MAT["asphalt"], -5, -3.5, 5, 3.5)
    m.ground_quad(MAT["asphalt"], -3.5, -5, 3.5, -3.5)
    m.ground_quad(MAT["asphalt"], -3.5, 3.5, 3.5, 5)
    for sx in (1, -1):
        for sz in (1, -1):
            _corner(m, sx * 3.5, sz * 3.5, sx, sz)
    for a in (0, 90, 180, 270):   # stop lines on each arm's incoming lane
        with m.at(_rot(a)):
            m.ground_quad(MAT["marking_white"], -3.3, -4.9, -0.1, -4.6, y=MARK_Y)
    return Node("road_crossing", mesh=m)


def _rot(a):
    from geom import rot_y
    return rot_y(a)


def road_junction_t():
    """The through road runs along Z; a side road leaves to the left (+X)."""
    m = Mesh("road")
    path = straight_path()
    strip(m, MAT["asphalt"], path, -CARRIAGE, CARRIAGE)
    m.ground_quad(MAT["asphalt"], 3.5, -3.5, 5, 3.5)
    # right side (-X): full kerb and sidewalk
    inner, outer = offset(path, -CARRIAGE), offset(path, -WALK)
    strip(m, MAT["kerb"], path, -KERB, -CARRIAGE, KERB_H)
    strip(m, MAT["paving"], path, -WALK, -KERB, KERB_H)
    wall(m, MAT["kerb"], list(reversed(inner)), 0, KERB_H)
    wall(m, MAT["kerb"], outer, 0, KERB_H)
    for sz in (1, -1):
        _corner(m, 3.5, sz * 3.5, 1, sz)
    dashes(m, MAT["marking_white"], path, 0.0, 0.12)
    strip(m, MAT["marking_white"], path, -3.31, -3.19, MARK_Y)
    # give-way line across the side road's incoming lane (traffic leaving it drives on z < 0)
    for k in range(6):
        m.ground_quad(MAT["marking_white"], 4.5, -3.3 + k * 0.55, 4.8, -3.3 + k * 0.55 + 0.3, y=MARK_Y)
    return Node("road_junction_t", mesh=m)


def road_busbay():
    """20 m of street with a marked bus stop bay in the right-hand lane (-X) and the
    sign on the sidewalk; the bay's middle is at the origin."""
    m = Mesh("road")
    path = straight_path(20.0, 2)
    street_section(m, path, markings=False)
    dashes(m, MAT["marking_white"], path, 0.0, 0.12)
    strip(m, MAT["marking_white"], path, 3.19, 3.31, MARK_Y)
    y = MARK_Y
    mk = MAT["marking_yellow"]
    # bay box: long sides and ends, with "BUS STOP" written in the lane
    m.ground_quad(mk, -3.4, -7.5, -3.25, 7.5, y=y)
    m.ground_quad(mk, -0.25, -7.5, -0.1, 7.5, y=y)
    m.ground_quad(mk, -3.4, -7.5, -0.1, -7.35, y=y)
    m.ground_quad(mk, -3.4, 7.35, -0.1, 7.5, y=y)
    for k in range(5):   # zig-zag entry and exit
        z = 7.5 + k * 0.5
        m.ground_quad(mk, -3.4, z, -3.25, z + 0.3, y=y)
        m.ground_quad(mk, -3.4, -z - 0.3, -3.25, -z, y=y)
    m.ground_quad(MAT["marking_bus"], -3.15, -2.5, -0.35, 2.5, y=y, uv=(1, 1, 0, 0))
    n = Node("road_busbay", mesh=m)
    n.add(Node("stop_point", t=(-1.75, 0, 0)))
    return n


def road_rural_straight():
    m = Mesh("road")
    path = straight_path()
    strip(m, MAT["asphalt"], path, -CARRIAGE, CARRIAGE)
    strip(m, MAT["grass"], path, CARRIAGE, WALK)
    strip(m, MAT["grass"], path, -WALK, -CARRIAGE)
    dashes(m, MAT["marking_white"], path, 0.0, 0.12)
    for d in (-3.3, 3.3):
        strip(m, MAT["marking_white"], path, d - 0.07, d + 0.07, MARK_Y)
    return Node("road_rural_straight", mesh=m)


def road_rural_curve():
    m = Mesh("road")
    path = curve_path(15.0)
    strip(m, MAT["asphalt"], path, -CARRIAGE, CARRIAGE)
    strip(m, MAT["grass"], path, CARRIAGE, WALK)
    strip(m, MAT["grass"], path, -WALK, -CARRIAGE)
    # continuous centre line on a bend
    strip(m, MAT["marking_yellow"], path, -0.07, 0.07, MARK_Y)
    for d in (-3.3, 3.3):
        strip(m, MAT["marking_white"], path, d - 0.07, d + 0.07, MARK_Y)
    inner = offset(path, -WALK)
    pts = [(-10.0, 0.0, -10.0)] + [(p[0], 0.0, p[1]) for p in inner]
    _up_poly(m, MAT["grass"], pts, [(q[0] / 6, -q[2] / 6) for q in pts])
    outer = offset(path, WALK)
    for i in range(len(outer) - 1):
        a, b = outer[i], outer[i + 1]
        ea, eb = _to_square(a), _to_square(b)
        quad = [(a[0], 0.0, a[1]), (b[0], 0.0, b[1]), (eb[0], 0.0, eb[1]), (ea[0], 0.0, ea[1])]
        if abs(ea[0] - 10) < 1e-6 and abs(eb[1] - 10) < 1e-6:
            quad.insert(3, (10.0, 0.0, 10.0))
        _up_poly(m, MAT["grass"], quad, [(q[0] / 6, -q[2] / 6) for q in quad])
    return Node("road_rural_curve", mesh=m)


def models():
    out = {}
    for fn in (road_straight, road_crosswalk, road_curve, road_crossing, road_junction_t, road_busbay,
               road_rural_straight, road_rural_curve):
        n = fn()
        out[n.name] = (n, {})
    out["road_busbay"][1]["nodes"] = ("stop_point",)
    out["road_curve"][1]["views"] = [((0, 30, 22), (0, 0, 0))]
    out["road_rural_curve"][1]["views"] = [((0, 30, 22), (0, 0, 0))]
    for k in ("road_straight", "road_crosswalk", "road_crossing", "road_junction_t", "road_rural_straight"):
        out[k][1]["views"] = [((8, 9, 10), (0, 0, 0))]
    out["road_busbay"][1]["views"] = [((-12, 10, 12), (-1, 0, 0))]
    return out
