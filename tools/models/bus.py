"""The buses: a 12 m low-floor city bus, a hill-line coach and the showroom bus.

Left is +X and right is -X (facing +Z); the doors are on the right, the driver sits on the
left. Every part a script or the renderer moves is its own named node (see docs/models.md).
"""

from geom import Material, translate, rot_x, rot_y, rot_z, quat_axis
from glb import Node
from kit import MAT, mesh_node
import textures


class BusSpec:
    def __init__(self, **kw):
        self.__dict__.update(kw)


CITY = BusSpec(name="bus_city", length=12.0, width=2.55, height=3.05, skirt=0.32, floor=0.55,
               win_lo=1.25, win_hi=2.6, wheel_r=0.55, front_axle=3.6, rear_axle=-3.6, track=1.2,
               livery="livery_city", dest=0, seat="seat_blue", doors=((4.35, 5.55), (-0.55, 0.65)),
               windscreen_lo=0.95, rake=0.0, ac_unit=True, luggage=False)
COACH = BusSpec(name="bus_coach", length=12.4, width=2.55, height=3.55, skirt=0.38, floor=1.25,
                win_lo=1.75, win_hi=3.15, wheel_r=0.55, front_axle=3.6, rear_axle=-3.6, track=1.2,
                livery="livery_coach", dest=1, seat="seat_green", doors=((4.7, 5.65), (-0.45, 0.5)),
                windscreen_lo=1.3, rake=0.35, ac_unit=False, luggage=True)
SHOWROOM = BusSpec(**dict(CITY.__dict__, name="bus_showroom", livery="livery_showroom", dest=3))
TRAFFIC = BusSpec(**dict(CITY.__dict__, name="bus_traffic", livery="livery_traffic", dest=2))


def subtract(spans, cut):
    """Intervals of spans [(a, b)] left after removing the interval cut."""
    ca, cb = cut
    out = []
    for a, b in spans:
        if b <= ca or a >= cb:
            out.append((a, b))
            continue
        if a < ca:
            out.append((a, ca))
        if b > cb:
            out.append((cb, b))
    return out


def livery_material(desc):
    key = "body_" + desc.livery
    if key not in MAT:
        MAT[key] = Material(key, texture=desc.livery, metallic=0.3, roughness=0.4)
    return MAT[key]


def body_colour(desc):
    """The plain paint matching the livery's body colour, for roof, front and rear."""
    base = {"livery_city": (0.96, 0.77, 0.12), "livery_coach": (0.94, 0.94, 0.92),
            "livery_showroom": (0.82, 0.16, 0.16), "livery_traffic": (0.16, 0.4, 0.75)}[desc.livery]
    key = "paint_" + desc.livery
    if key not in MAT:
        MAT[key] = Material(key, base + (1.0,), metallic=0.3, roughness=0.4)
    return MAT[key]


def build(desc):
    L, W, H = desc.length, desc.width, desc.height
    zf, zr = L / 2, -L / 2
    hw = W / 2
    livery = livery_material(desc)
    paint = body_colour(desc)
    root = Node(desc.name)

    body_node, body = mesh_node("body")
    root.add(body_node)

    arches = [(desc.front_axle - desc.wheel_r - 0.12, desc.front_axle + desc.wheel_r + 0.12),
              (desc.rear_axle - desc.wheel_r - 0.12, desc.rear_axle + desc.wheel_r + 0.12)]
    arch_top = desc.wheel_r * 2 + 0.12

    def side_uv(z, y, left):
        u = (zf - z) / L if left else (z - zr) / L
        return (u, (H - y) / (H - desc.skirt) * (H - desc.skirt) / H)

    def side_rect(x, z0, z1, y0, y1, left, mat=None):
        """A panel on a side between z0 < z1 and y0 < y1, facing out, livery uv."""
        mat = mat or livery
        if left:   # facing +X: counter-clockwise from outside runs from front to rear
            pts = [(x, y0, z1), (x, y0, z0), (x, y1, z0), (x, y1, z1)]
        else:
            pts = [(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)]
        uvs = [side_uv(p[2], p[1], left) for p in pts]
        body.poly(mat, pts, uvs)

    # Sides: split along z at the wheel arches and (on the right) at the doors.
    for left in (True, False):
        x = hw if left else -hw
        cuts = [(a, b, "arch") for a, b in arches]
        if not left:
            cuts += [(a, b, "door") for a, b in desc.doors]
        cuts.sort()
        z = zr
        spans = []
        for a, b, kind in cuts:
            spans.append((z, a, None))
            spans.append((a, b, kind))
            z = b
        spans.append((z, zf, None))
        for a, b, kind in spans:
            if b <= a:
                continue
            if kind is None:
                side_rect(x, a, b, desc.skirt, desc.win_lo, left)
            elif kind == "arch":
                side_rect(x, a, b, arch_top, desc.win_lo, left)
                # wheel well: a dark inner wall and roof so the arch reads as a hole
                xi = x - 0.45 if left else x + 0.45
                body.box(MAT["trim_black"], ((x + xi) / 2, arch_top - 0.01, (a + b) / 2), (0.45, 0.02, b - a), faces="-y")
                side_rect(xi, a, b, 0.0, arch_top, left, MAT["trim_black"])
            if kind != "door":
                side_rect(x, a, b, desc.win_hi, H - 0.08, left)
            else:
                side_rect(x, a, b, desc.win_hi + 0.12, H - 0.08, left)

        # Window band: glass panes between black pillars; the inside shows through the glass.
        z0w, z1w = zr + 0.35, zf - 0.12
        blocked = list(desc.doors) if not left else []
        n = 8 if desc.luggage else 7
        step = (z1w - z0w) / n
        panes = []
        for i in range(n):
            pane = [(z0w + i * step + 0.06, z0w + (i + 1) * step - 0.06)]
            for da, db in blocked:
                pane = subtract(pane, (da - 0.08, db + 0.08))
            panes += [p for p in pane if p[1] - p[0] > 0.15]
        pillars = [(zr, zf)]
        for p in panes + [(a, b) for a, b in blocked]:
            pillars = subtract(pillars, p)
        for pa, pb in panes:
            side_rect(x, pa, pb, desc.win_lo, desc.win_hi, left, MAT["glass"])
        for pa, pb in pillars:
            side_rect(x, pa, pb, desc.win_lo, desc.win_hi, left, MAT["trim_black"])
            # and their inner faces, for the view from inside
            side_rect(x - (0.05 if left else -0.05), pa, pb, desc.win_lo, desc.win_hi, not left, MAT["interior_wall"])
        xo = x + (0.012 if left else -0.012)
        if desc.luggage:
            for a, b in ((-1.9, 0.9) if left else (-1.9, -0.9), (-5.8, -4.5), (1.3, 2.6)):
                side_rect(xo, a, b, desc.skirt + 0.08, desc.floor - 0.05, left, MAT["trim_grey"])

    # Roof, front and rear.
    # the roof with chamfered edges, closed at both ends
    c = 0.14
    y0 = H - 0.08
    body.quad(paint, (-hw + c, H, zf), (hw - c, H, zf), (hw - c, H, zr), (-hw + c, H, zr))
    body.quad(paint, (hw, y0, zf), (hw, y0, zr), (hw - c, H, zr), (hw - c, H, zf))
    body.quad(paint, (-hw, y0, zr), (-hw, y0, zf), (-hw + c, H, zf), (-hw + c, H, zr))
    trap = [(-hw, y0), (hw, y0), (hw - c, H), (-hw + c, H)]
    body.poly(paint, [(x, y, zf) for x, y in trap], [(0, 0)] * 4)
    body.poly(paint, [(x, y, zr) for x, y in reversed(trap)], [(0, 0)] * 4)
    body.box(MAT["trim_grey"], (0, desc.skirt / 2 + 0.08, 0), (W - 0.1, desc.skirt - 0.16 + 0.01, L - 0.1), faces="-y")
    if desc.ac_unit:
        body.box(MAT["trim_grey"], (0, H + 0.13, -1.0), (1.8, 0.26, 3.2))
    else:
        body.box(paint, (0, H + 0.05, 0.5), (1.6, 0.1, 6.0))
    # front: lower panel, windscreen (raked on the coach), sign box
    rake = desc.rake
    zfw = zf - rake
    body.quad(paint, (-hw, desc.skirt, zf), (hw, desc.skirt, zf), (hw, desc.windscreen_lo, zf), (-hw, desc.windscreen_lo, zf))
    body.quad(MAT["glass"], (-hw + 0.06, desc.windscreen_lo, zf + 0.01), (hw - 0.06, desc.windscreen_lo, zf + 0.01),
              (hw - 0.06, H - 0.42, zfw + 0.01), (-hw + 0.06, H - 0.42, zfw + 0.01), uv=(0, 0, 1, 1))
    body.quad(MAT["trim_black"], (-hw, desc.windscreen_lo, zf), (-hw + 0.06, desc.windscreen_lo, zf),
              (-hw + 0.06, H - 0.42, zfw), (-hw, H - 0.42, zfw))
    body.quad(MAT["trim_black"], (hw - 0.06, desc.windscreen_lo, zf), (hw, desc.windscreen_lo, zf),
              (hw, H - 0.42, zfw), (hw - 0.06, H - 0.42, zfw))
    body.quad(MAT["trim_black"], (-hw, H - 0.42, zfw), (hw, H - 0.42, zfw), (hw, H - 0.08, zfw), (-hw, H - 0.08, zfw))
    # wipers resting at the foot of the screen, number plates front and rear
    for x in (-0.55, 0.55):
        with body.at(translate(x, desc.windscreen_lo + 0.06, zf + 0.03), rot_z(-8)):
            body.box(MAT["trim_black"], (0, 0, 0), (0.9, 0.03, 0.03))
    plate = textures.plate_rect()
    body.box(MAT["plate"], (0, desc.skirt + 0.3, zf + 0.11), (0.52, 0.12, 0.02), uv={"+z": plate})
    body.box(MAT["plate"], (0, desc.skirt + 0.3, zr - 0.11), (0.52, 0.12, 0.02), uv={"-z": plate})
    # bumper and grille
    body.box(MAT["trim_black"], (0, desc.skirt + 0.12, zf + 0.05), (W - 0.05, 0.24, 0.1))
    body.box(MAT["trim_black"], (0, desc.skirt + 0.12, zr - 0.05), (W - 0.05, 0.24, 0.1))
    # rear: panel, small window, engine grille
    body.quad(paint, (hw, desc.skirt, zr), (-hw, desc.skirt, zr), (-hw, H - 0.08, zr), (hw, H - 0.08, zr))
    body.quad(MAT["glass_dark"], (hw - 0.25, desc.win_lo + 0.2, zr - 0.01), (-hw + 0.25, desc.win_lo + 0.2, zr - 0.01),
              (-hw + 0.25, desc.win_hi, zr - 0.01), (hw - 0.25, desc.win_hi, zr - 0.01), uv=(0, 0, 1, 1))
    for i in range(5):
        y = desc.skirt + 0.35 + i * 0.12
        body.quad(MAT["trim_black"], (0.8, y, zr - 0.01), (-0.8, y, zr - 0.01), (-0.8, y + 0.05, zr - 0.01), (0.8, y + 0.05, zr - 0.01))
    # unlit lenses behind the light nodes: a switched-off light still shows its lamp
    ly = desc.skirt + 0.45
    for sx in (1, -1):
        body.box(MAT["lens_clear"], (sx * (hw - 0.32), ly, zf + 0.005), (0.42, 0.2, 0.02))
        body.box(MAT["lens_red"], (sx * (hw - 0.2), ly + 0.55, zr - 0.005), (0.22, 0.4, 0.02))
        body.box(MAT["lens_amber"], (sx * (hw - 0.62), ly, zf + 0.005), (0.16, 0.16, 0.02))
        body.box(MAT["lens_amber"], (sx * (hw - 0.2), ly + 0.1, zr - 0.005), (0.22, 0.18, 0.02))

    # Lights, each its own node with emissive lenses.
    heads_n, heads = mesh_node("headlights")
    brakes_n, brakes = mesh_node("brakelights")
    ind_l_n, ind_l = mesh_node("indicator_left")
    ind_r_n, ind_r = mesh_node("indicator_right")
    for sx in (1, -1):
        heads.box(MAT["lamp_head"], (sx * (hw - 0.32), ly, zf + 0.02), (0.38, 0.16, 0.02))
        brakes.box(MAT["lamp_brake"], (sx * (hw - 0.2), ly + 0.55, zr - 0.02), (0.2, 0.36, 0.02))
    brakes.box(MAT["lamp_brake"], (0, H - 0.2, zr - 0.02), (0.6, 0.06, 0.02))
    for sx, m in ((1, ind_l), (-1, ind_r)):
        m.box(MAT["lamp_indicator"], (sx * (hw - 0.62), ly, zf + 0.02), (0.14, 0.14, 0.02))
        m.box(MAT["lamp_indicator"], (sx * (hw - 0.2), ly + 0.1, zr - 0.02), (0.2, 0.16, 0.02))
        m.box(MAT["lamp_indicator"], (sx * (hw + 0.02), desc.skirt + 0.3, desc.front_axle + 1.2), (0.02, 0.1, 0.25))
    root.add(heads_n, brakes_n, ind_l_n, ind_r_n)

    # Mirrors: arm from the front corner pillar and a tall mirror head ahead of the screen.
    for sx, name in ((1, "mirror_left"), (-1, "mirror_right")):
        n, m = mesh_node(name, t=(sx * hw, H - 0.55, zf - rake - 0.05))
        m.box(MAT["trim_black"], (sx * 0.18, 0, 0.12), (0.36, 0.05, 0.05))
        m.box(MAT["trim_black"], (sx * 0.36, -0.3, 0.14), (0.05, 0.6, 0.05))
        m.box(MAT["trim_black"], (sx * 0.36, -0.65, 0.14), (0.2, 0.5, 0.06))
        m.box(MAT["chrome"], (sx * 0.36, -0.65, 0.10), (0.17, 0.45, 0.02))
        root.add(n)

    # Destination sign: the front board (and a side one by the front door), lit.
    dn, dm = mesh_node("destination_sign")
    r = textures.dest_rect(desc.dest)
    dm.quad(MAT["destination"], (-hw + 0.3, H - 0.38, zfw + 0.02), (hw - 0.3, H - 0.38, zfw + 0.02),
            (hw - 0.3, H - 0.12, zfw + 0.02), (-hw + 0.3, H - 0.12, zfw + 0.02), uv=r)
    d0 = desc.doors[0][0] - 1.6
    dm.quad(MAT["destination"], (-hw - 0.015, desc.win_hi - 0.3, d0), (-hw - 0.015, desc.win_hi - 0.3, d0 + 1.2),
            (-hw - 0.015, desc.win_hi - 0.08, d0 + 1.2), (-hw - 0.015, desc.win_hi - 0.08, d0), uv=r)
    root.add(dn)

    # Doors: one leaf each, hinged at its front edge on the right side. The node sits on the
    # hinge; turning it about +Y by up to +95 degrees swings the leaf out.
    for name, (a, b) in zip(("door_front", "door_rear"), desc.doors):
        n, m = mesh_node(name, t=(-hw, 0, b))
        w = b - a
        y0 = desc.floor - 0.25 if desc.floor > 0.8 else desc.skirt
        m.box(paint, (-0.02, (y0 + desc.win_lo - 0.3) / 2, -w / 2), (0.04, desc.win_lo - 0.3 - y0, w - 0.02))
        m.box(MAT["trim_black"], (-0.02, (desc.win_lo - 0.3 + desc.win_hi + 0.12) / 2, -w / 2),
              (0.04, desc.win_hi + 0.12 - desc.win_lo + 0.3, w - 0.02), faces="+x+y+z-z")
        m.quad(MAT["glass"], (-0.045, desc.win_lo - 0.22, -w + 0.08), (-0.045, desc.win_lo - 0.22, -0.08),
               (-0.045, desc.win_hi + 0.04, -0.08), (-0.045, desc.win_hi + 0.04, -w + 0.08), uv=(0, 0, 1, 1))
        m.box(MAT["chrome"], (0.03, 1.2, -w / 2), (0.03, 0.9, 0.03))   # grab rail inside
        root.add(n)

    # Wheels: origin at the wheel centre, axle along X; spin about local X, steer about Y.
    wheel = wheel_mesh(desc.wheel_r, w=0.26)
    for name, sx, z in (("wheel_fl", 1, desc.front_axle), ("wheel_fr", -1, desc.front_axle),
                        ("wheel_rl", 1, desc.rear_axle), ("wheel_rr", -1, desc.rear_axle)):
        root.add(Node(name, t=(sx * desc.track, desc.wheel_r, z), mesh=wheel))

    # Interior: floor, lining, seats, poles, the driver's place.
    inn, im = mesh_node("interior")
    fl = desc.floor
    xi = hw - 0.04
    im.ground_quad(MAT["interior_floor"], -xi, zr + 0.1, xi, zf - 0.1, y=fl)
    for sx in (1, -1):
        x = sx * xi
        for y0, y1 in ((fl, desc.win_lo), (desc.win_hi, H - 0.1)):
            pts = [(x, y0, zr + 0.1), (x, y0, zf - 0.1), (x, y1, zf - 0.1), (x, y1, zr + 0.1)]
            if sx < 0:
                pts = [pts[1], pts[0], pts[3], pts[2]]
            im.poly(MAT["interior_wall"], pts, [(0, 0)] * 4)
    im.quad(MAT["interior_wall"], (-xi, H - 0.1, zr + 0.1), (xi, H - 0.1, zr + 0.1), (xi, H - 0.1, zf - 0.1), (-xi, H - 0.1, zf - 0.1))
    im.quad(MAT["interior_wall"], (-xi, fl, zr + 0.1), (xi, fl, zr + 0.1), (xi, desc.win_lo + 0.2, zr + 0.1),
            (-xi, desc.win_lo + 0.2, zr + 0.1))
    seat = MAT[desc.seat]
    rows = []
    z = zr + 1.0
    door_spans = [(a - 0.3, b + 0.3) for a, b in desc.doors]
    while z < desc.doors[0][0] - 1.4:
        rows.append(z)
        z += 0.85 if desc.luggage else 0.95
    for z in rows:
        for sx in (1, -1):
            if sx < 0 and any(a <= z <= b for a, b in door_spans):
                continue
            if sx < 0 and not desc.luggage and desc.rear_axle - 0.6 <= z <= desc.rear_axle + 0.6:
                continue
            cx = sx * (hw - 0.55)
            im.box(seat, (cx, fl + 0.42, z), (0.9, 0.1, 0.45))
            im.box(seat, (cx, fl + 0.75 + (0.15 if desc.luggage else 0), z - 0.24), (0.9, 0.6 + (0.3 if desc.luggage else 0), 0.08))
            im.box(MAT["seat_frame"], (cx, fl + 0.19, z), (0.1, 0.38, 0.3))
    if not desc.luggage:
        for z in (-4.0, -1.6, 1.2, 3.6):
            for sx in (1, -1):
                with im.at(translate(sx * 0.42, fl, z)):
                    im.cylinder(MAT["pole_yellow"], 0.02, H - 0.1 - fl, segments=6, caps=False)
    # the front seen from inside: wall under the screen, header over it, corner pillars
    zi = zf - 0.06
    im.quad(MAT["interior_wall"], (xi, fl, zi), (-xi, fl, zi), (-xi, desc.windscreen_lo, zi), (xi, desc.windscreen_lo, zi))
    im.quad(MAT["interior_wall"], (xi, H - 0.42, zi - rake), (-xi, H - 0.42, zi - rake), (-xi, H - 0.1, zi - rake),
            (xi, H - 0.1, zi - rake))
    for sx in (1, -1):
        a, b = sx * xi, sx * (xi - 0.09)
        p = [(a, desc.windscreen_lo, zi), (b, desc.windscreen_lo, zi), (b, H - 0.42, zi - rake), (a, H - 0.42, zi - rake)]
        im.poly(MAT["trim_black"], p if sx > 0 else [p[1], p[0], p[3], p[2]], [(0, 0)] * 4)
    # wheel housings over the axles
    for a, b in arches:
        for sx in (1, -1):
            x0 = desc.track - 0.2
            im.box(MAT["interior_wall"], (sx * (x0 + xi) / 2, (fl + arch_top + 0.06) / 2, (a + b) / 2),
                   (xi - x0, arch_top + 0.06 - fl, b - a), faces="+y+z-z" + ("-x" if sx > 0 else "+x"))
    # dashboard and driver's cab screen
    im.box(MAT["dashboard"], (hw - 0.75, fl + 0.7, zf - 0.45), (1.3, 0.4, 0.5))
    im.box(MAT["trim_grey"], (0.12, fl + 0.6, zf - 1.15), (0.04, 1.2, 0.9))
    root.add(inn)
    seat_n, sm = mesh_node("driver_seat", t=(hw - 0.7, fl, zf - 1.35))
    sm.box(MAT["dashboard"], (0, 0.45, 0), (0.5, 0.12, 0.5))
    sm.box(MAT["dashboard"], (0, 0.95, -0.25), (0.5, 0.8, 0.1))
    sm.box(MAT["seat_frame"], (0, 0.2, 0), (0.12, 0.4, 0.12))
    inn.add(seat_n)
    # The column holds the tilt; the steering wheel turns about its own Z (its face).
    col_n, cm = mesh_node("steering_column", t=(hw - 0.7, fl + 1.0, zf - 0.78), r=quat_axis((1, 0, 0), 35))
    with cm.at(translate(0, 0, 0.05), rot_x(90)):
        cm.cylinder(MAT["dashboard"], 0.04, 0.35, segments=6)
    sw_n, swm = mesh_node("steering_wheel")
    segs = 14
    import math
    for i in range(segs):
        a0, a1 = 2 * math.pi * i / segs, 2 * math.pi * (i + 1) / segs
        cx, cy = 0.22 * math.cos((a0 + a1) / 2), 0.22 * math.sin((a0 + a1) / 2)
        with swm.at(translate(cx, cy, 0), rot_z(math.degrees((a0 + a1) / 2))):
            swm.box(MAT["dashboard"], (0, 0, 0), (0.035, 0.105, 0.035))
    swm.box(MAT["dashboard"], (0, -0.1, 0), (0.04, 0.2, 0.03))
    swm.box(MAT["dashboard"], (0, 0, 0), (0.42, 0.04, 0.03))
    col_n.add(sw_n)
    inn.add(col_n)

    # Empty marker nodes for cameras and boarding.
    root.add(Node("camera_driver", t=(hw - 0.7, fl + 1.7, zf - 1.3)))
    root.add(Node("entry_front", t=(-hw - 0.9, 0, sum(desc.doors[0]) / 2)))
    root.add(Node("entry_rear", t=(-hw - 0.9, 0, sum(desc.doors[1]) / 2)))
    return root


def wheel_mesh(r, w=0.3, name="wheel"):
    from geom import Mesh
    m = Mesh(name)
    with m.at(translate(-w / 2, 0, 0), rot_z(-90)):   # cylinder's +Y becomes +X
        m.cylinder(MAT["tyre"], r, w, segments=16, cap_mat=MAT["trim_black"])
    for sx in (1, -1):
        with m.at(translate(sx * (w / 2 + 0.004), 0, 0), rot_z(-90 if sx > 0 else 90)):
            m.cylinder(MAT["rim"], r * 0.62, 0.01, segments=12)
            m.cylinder(MAT["trim_grey"], r * 0.22, 0.05, segments=8)
            for k in range(5):   # wheel nuts mark the spin
                a = 2 * math.pi * k / 5
                m.box(MAT["trim_black"], (r * 0.38 * math.cos(a), 0.02, r * 0.38 * math.sin(a)), (0.05, 0.03, 0.05))
    return m


import math  # noqa: E402  (used by wheel_mesh)


def views(desc):
    open_doors = {"door_front": quat_axis((0, 1, 0), 90), "door_rear": quat_axis((0, 1, 0), 90),
                  "wheel_fl": quat_axis((0, 1, 0), 25), "wheel_fr": quat_axis((0, 1, 0), 25)}
    zf = desc.length / 2
    return [((9, 5, 13), (0, 1.4, 0)), ((-10, 4, -9), (0, 1.4, 0), {"turn": open_doors}),
            ((desc.track - 0.35, desc.floor + 1.75, zf - 1.6), (0.0, desc.floor + 1.1, zf + 3), {"fov": 75}),
            ((0.0, desc.floor + 1.7, zf - 1.0), (0.0, desc.floor + 0.8, -desc.length / 2), {"fov": 70}),
            ((0, 2.5, 14), (0, 1.5, 0), {"night": True})]


def models():
    return {s.name: (build(s), {"views": views(s)}) for s in (CITY, COACH, SHOWROOM, TRAFFIC)}
