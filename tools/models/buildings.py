"""Buildings: shops with signs, apartment blocks with lit windows, the bus station with its
doors, village houses, the fuel station, the showroom and the bus shelter. Each stands on
y = 0 with its street front facing +Z and its origin in the middle of its footprint."""

from geom import Material, Mesh, translate, rot_y, rot_x
from glb import Node
from kit import MAT, mesh_node
import textures


def facade_uv(bays, storeys, bay0=0, storey0=0):
    """UV rect on the window facade texture (four bays by four storeys of 3 m)."""
    return (bay0 / 4, storey0 / 4, (bay0 + bays) / 4, (storey0 + storeys) / 4)


TINTS = {"plaster": None, "plaster_ochre": (1.0, 0.86, 0.62), "plaster_blue": (0.8, 0.9, 1.0),
         "brick": (1.0, 0.78, 0.7)}


def facade_material(wall):
    """The window facade tinted to go with the ground floor's wall (the tint lands on the
    wall paint; glass and frames darken a little with it)."""
    tint = TINTS.get(wall)
    if tint is None:
        return MAT["facade"]
    name = "facade_" + wall
    if name not in MAT:
        base = MAT["facade"]
        MAT[name] = Material(name, tint + (1.0,), texture=base.texture, scale=base.scale, emissive=base.emissive,
                             emissive_texture=base.emissive_texture, night=True)
    return MAT[name]


def walls_with_windows(m, w, d, y0, storeys, skip_front=False, wall="plaster"):
    """Four walls of window facade from y0 up, storeys of 3 m, bays of about 3 m."""
    h = storeys * 3.0
    bw, bd = max(1, round(w / 3)), max(1, round(d / 3))
    hw, hd = w / 2, d / 2
    f = facade_material(wall)
    if not skip_front:
        m.quad(f, (-hw, y0, hd), (hw, y0, hd), (hw, y0 + h, hd), (-hw, y0 + h, hd), uv=facade_uv(bw, storeys))
    m.quad(f, (hw, y0, -hd), (-hw, y0, -hd), (-hw, y0 + h, -hd), (hw, y0 + h, -hd), uv=facade_uv(bw, storeys, 1, 1))
    m.quad(f, (hw, y0, hd), (hw, y0, -hd), (hw, y0 + h, -hd), (hw, y0 + h, hd), uv=facade_uv(bd, storeys, 2, 2))
    m.quad(f, (-hw, y0, -hd), (-hw, y0, hd), (-hw, y0 + h, hd), (-hw, y0 + h, -hd), uv=facade_uv(bd, storeys, 3, 3))


def flat_roof(m, w, d, y, parapet=0.6, mat=None):
    mat = mat or MAT["concrete"]
    m.box(MAT["roof_flat"], (0, y + 0.05, 0), (w - 0.1, 0.1, d - 0.1), faces="+y")
    hw, hd, t = w / 2, d / 2, 0.25
    for c, s in (((0, y + parapet / 2, hd - t / 2), (w, parapet, t)), ((0, y + parapet / 2, -hd + t / 2), (w, parapet, t)),
                 ((hw - t / 2, y + parapet / 2, 0), (t, parapet, d)), ((-hw + t / 2, y + parapet / 2, 0), (t, parapet, d))):
        m.box(mat, c, s, faces="+x-x+y+z-z")


def shop(name, sign, wall, storeys, w=10.0, d=8.0, awning=None):
    root, m = mesh_node(name)
    hw, hd = w / 2, d / 2
    gh = 4.0
    # ground floor: plastered piers, a shop window, a door
    m.box(MAT[wall], (0, gh / 2, 0), (w, gh, d), faces="+x-x-z")
    m.quad(MAT[wall], (-hw, 0, hd), (-hw + 0.6, 0, hd), (-hw + 0.6, gh, hd), (-hw, gh, hd))
    m.quad(MAT[wall], (hw - 0.6, 0, hd), (hw, 0, hd), (hw, gh, hd), (hw - 0.6, gh, hd))
    m.quad(MAT[wall], (-hw + 0.6, 3.1, hd), (hw - 0.6, 3.1, hd), (hw - 0.6, gh, hd), (-hw + 0.6, gh, hd))
    m.quad(MAT[wall], (-hw + 0.6, 0, hd), (hw - 0.6, 0, hd), (hw - 0.6, 0.5, hd), (-hw + 0.6, 0.5, hd))
    m.quad(MAT["shop_glass"], (-hw + 0.6, 0.5, hd - 0.05), (hw - 2.2, 0.5, hd - 0.05), (hw - 2.2, 3.1, hd - 0.05),
           (-hw + 0.6, 3.1, hd - 0.05), uv=(0, 0, 1, 1))
    m.quad(MAT["wood"], (hw - 2.2, 0, hd - 0.05), (hw - 0.6, 0, hd - 0.05), (hw - 0.6, 2.6, hd - 0.05), (hw - 2.2, 2.6, hd - 0.05))
    m.quad(MAT["shop_glass"], (hw - 2.2, 2.6, hd - 0.05), (hw - 0.6, 2.6, hd - 0.05), (hw - 0.6, 3.1, hd - 0.05),
           (hw - 2.2, 3.1, hd - 0.05), uv=(0, 0, 1, 1))
    m.box(MAT["trim_grey"], (0, 0.25, hd - 0.02), (w - 1.2, 0.02, 0.1), faces="+y")
    # sign board over the window
    r = textures.sign_rect(textures.sign_index(sign), w - 1.0, 0.75)
    m.box(MAT["trim_black"], (0, 3.55, hd + 0.1), (w - 1.0, 0.75, 0.2), uv={"+z": (MAT["signs"], r)})
    if awning:
        with m.at(translate(0, 3.05, hd + 0.7), rot_x(-20)):
            m.box(MAT[awning], (0, 0, 0), (w - 1.4, 0.06, 1.5))
    walls_with_windows(m, w, d, gh, storeys, wall=wall)
    flat_roof(m, w, d, gh + storeys * 3)
    root.add(Node("entrance", t=(hw - 1.4, 0, hd + 0.5)))
    return root


def apartment(name, w, d, storeys, wall):
    root, m = mesh_node(name)
    hw, hd = w / 2, d / 2
    gh = 3.0
    m.box(MAT[wall], (0, gh / 2, 0), (w, gh, d), faces="+x-x-z")
    m.quad(MAT[wall], (-hw, 0, hd), (-1.2, 0, hd), (-1.2, gh, hd), (-hw, gh, hd))
    m.quad(MAT[wall], (1.2, 0, hd), (hw, 0, hd), (hw, gh, hd), (1.2, gh, hd))
    m.quad(MAT[wall], (-1.2, 2.4, hd), (1.2, 2.4, hd), (1.2, gh, hd), (-1.2, gh, hd))
    m.quad(MAT["glass_building"], (-1.2, 0, hd - 0.1), (1.2, 0, hd - 0.1), (1.2, 2.4, hd - 0.1), (-1.2, 2.4, hd - 0.1), uv=(0, 0, 1, 1))
    m.box(MAT["concrete"], (0, 2.6, hd + 0.6), (3.2, 0.15, 1.2))   # canopy over the door
    for x in (-hw + 2.0, hw - 2.0):   # ground-floor windows
        m.quad(MAT["window_dark"], (x - 0.9, 0.9, hd + 0.01), (x + 0.9, 0.9, hd + 0.01), (x + 0.9, 2.2, hd + 0.01),
               (x - 0.9, 2.2, hd + 0.01), uv=(0, 0, 1, 1))
    walls_with_windows(m, w, d, gh, storeys - 1, wall=wall)
    top = gh + (storeys - 1) * 3
    m.box(MAT["concrete"], (0, top + 0.1, 0), (w + 0.3, 0.2, d + 0.3), faces="+x-x-y+z-z")
    flat_roof(m, w, d, top + 0.2, parapet=0.5)
    m.box(MAT["metal_grey"], (w / 5, top + 1.2, -d / 5), (2.0, 1.8, 2.0))
    return root


def bus_station():
    """A 30 x 16 m hall with two bus bays at the front (+Z), each closed by a roller door:
    nodes bustationdoor (left bay, +X) and bustationdoor2 (right bay), at the bottom middle
    of their openings. Raising a door by 4.2 m opens it into the lintel."""
    root, m = mesh_node("bus_station")
    w, d, h = 30.0, 16.0, 7.0
    hw, hd = w / 2, d / 2
    bay_w, bay_h = 4.6, 4.4
    bays = [(6.5, "bustationdoor"), (-0.5, "bustationdoor2")]
    m.box(MAT["brick"], (0, h / 2, 0), (w, h, d), faces="+x-x-z")
    # front wall around the two openings and a glass entrance on the right
    xs = [-hw] + sorted([c - bay_w / 2 for c, _ in bays] + [c + bay_w / 2 for c, _ in bays]) + [hw]
    front = MAT["brick"]
    for i in range(0, len(xs), 2):
        a, b = xs[i], xs[i + 1]
        m.quad(front, (a, 0, hd), (b, 0, hd), (b, h, hd), (a, h, hd))
    for c, _ in bays:
        a, b = c - bay_w / 2, c + bay_w / 2
        m.quad(front, (a, bay_h, hd), (b, bay_h, hd), (b, h, hd), (a, h, hd))
        # the opening's reveal and a dark inside
        m.quad(MAT["trim_black"], (a, 0, hd - 0.3), (b, 0, hd - 0.3), (b, bay_h, hd - 0.3), (a, bay_h, hd - 0.3))
        m.quad(MAT["concrete"], (a, 0, hd), (a, 0, hd - 0.3), (a, bay_h, hd - 0.3), (a, bay_h, hd))
        m.quad(MAT["concrete"], (b, 0, hd - 0.3), (b, 0, hd), (b, bay_h, hd), (b, bay_h, hd - 0.3))
        m.quad(MAT["concrete"], (a, bay_h, hd - 0.3), (b, bay_h, hd - 0.3), (b, bay_h, hd), (a, bay_h, hd))
    m.quad(MAT["glass_building"], (-12.5, 0, hd + 0.01), (-6.5, 0, hd + 0.01), (-6.5, 3.2, hd + 0.01), (-12.5, 3.2, hd + 0.01), uv=(0, 0, 1, 1))
    m.box(MAT["trim_grey"], (-9.5, 3.4, hd + 1.5), (8.0, 0.2, 3.0))   # canopy
    for x in (-13.2, -5.8):
        with m.at(translate(x, 0, hd + 2.8)):
            m.cylinder(MAT["metal_grey"], 0.08, 3.3, segments=6)
    # sign along the top
    r = textures.sign_rect(textures.sign_index("BUS STATION"), 16.0, 1.1)
    m.box(MAT["trim_black"], (0, h - 0.9, hd + 0.12), (16.0, 1.1, 0.24), uv={"+z": (MAT["signs"], r)})
    flat_roof(m, w, d, h, parapet=0.5)
    # forecourt apron
    m.ground_quad(MAT["concrete"], -hw, hd, hw, hd + 6.0, y=0.005)
    for c, name in bays:
        n, dm = mesh_node(name, t=(c, 0, hd - 0.15))
        for k in range(11):
            y = k * bay_h / 11
            dm.box(MAT["metal_grey"] if k % 2 else MAT["metal_dark"], (0, y + bay_h / 22, 0), (bay_w, bay_h / 11, 0.06))
        root.add(n)
    root.add(Node("bay_left", t=(bays[0][0], 0, hd + 4)), Node("bay_right", t=(bays[1][0], 0, hd + 4)))
    return root


def village_house(name, wall, w=8.0, d=6.0, storeys=1):
    root, m = mesh_node(name)
    hw, hd = w / 2, d / 2
    h = 2.8 * storeys
    m.box(MAT[wall], (0, h / 2, 0), (w, h, d), faces="+x-x+z-z")
    # gable ends
    ridge = h + 2.4
    for z, flip in ((hd, False), (-hd, True)):
        pts = [(-hw, h, z), (hw, h, z), (0, ridge, z)]
        if flip:
            pts.reverse()
        m.poly(MAT[wall], pts, [(0, 0), (1, 0), (0.5, 1)])
    # roof planes with eaves
    e = 0.4
    for sx in (1, -1):
        p0 = (sx * (hw + e), h - e * 0.8, hd + e)
        p1 = (sx * (hw + e), h - e * 0.8, -hd - e)
        p2 = (0, ridge + 0.05, -hd - e)
        p3 = (0, ridge + 0.05, hd + e)
        pts = [p0, p1, p2, p3] if sx > 0 else [p1, p0, p3, p2]
        m.poly(MAT["roof_tile"], pts, [(0, 0), (1, 0), (1, 1), (0, 1)])
        m.poly(MAT["roof_tile"], list(reversed(pts)), [(0, 0)] * 4)   # underside of the eaves
    m.box(MAT["brick"], (hw * 0.5, ridge - 0.2, -hd * 0.3), (0.6, 1.6, 0.6))
    # door and windows
    m.quad(MAT["wood"], (-0.5, 0, hd + 0.01), (0.5, 0, hd + 0.01), (0.5, 2.1, hd + 0.01), (-0.5, 2.1, hd + 0.01))
    for s in range(storeys):
        y = 0.9 + s * 2.8
        for x in (-hw + 1.6, hw - 1.6):
            for z, sgn in ((hd + 0.01, 1), (-hd - 0.01, -1)):
                pts = [(x - 0.6, y, z), (x + 0.6, y, z), (x + 0.6, y + 1.1, z), (x - 0.6, y + 1.1, z)]
                if sgn < 0:
                    pts = [pts[1], pts[0], pts[3], pts[2]]
                m.poly(MAT["window_dark"], pts, [(0, 0)] * 4)
                m.box(MAT["white"], (x, y - 0.05, z + sgn * 0.05), (1.4, 0.1, 0.1))
    m.box(MAT["concrete"], (0, 0.08, hd + 0.5), (1.6, 0.16, 1.0))
    root.add(Node("entrance", t=(0, 0, hd + 1.2)))
    return root


def fuel_station():
    """Canopy over two pumps (the bus stops under it along X), kiosk behind, price sign."""
    root, m = mesh_node("fuel_station")
    # canopy 14 x 9 at 5.2 m on four pillars
    m.box(MAT["white"], (0, 5.5, 0), (14.0, 0.6, 9.0))
    m.box(MAT["red"], (0, 5.5, 4.51), (14.0, 0.4, 0.02), faces="+z")
    m.box(MAT["red"], (0, 5.5, -4.51), (14.0, 0.4, 0.02), faces="-z")
    m.box(MAT["lamp_street"], (0, 5.19, 0), (10.0, 0.02, 1.0), faces="-y")
    for x in (-5.5, 5.5):
        for z in (-3.0, 3.0):
            m.box(MAT["white"], (x, 2.6, z), (0.4, 5.2, 0.4))
    m.ground_quad(MAT["concrete"], -9, -7, 9, 7, y=0.005)
    for x in (-3.0, 3.0):
        m.box(MAT["concrete"], (x, 0.1, 0), (1.2, 0.2, 3.0))
    for i, x in enumerate((-3.0, 3.0)):
        pn, pm = mesh_node("pump_%d" % (i + 1), t=(x, 0.2, 0))
        pm.box(MAT["red"], (0, 0.8, 0), (0.8, 1.6, 0.5))
        pm.box(MAT["white"], (0, 1.75, 0), (0.85, 0.3, 0.55))
        pm.box(MAT["trim_black"], (0, 1.2, 0.26), (0.5, 0.35, 0.02))
        pm.box(MAT["trim_black"], (0.45, 0.9, 0.1), (0.08, 0.5, 0.08))
        root.add(pn)
    # kiosk
    m.box(MAT["plaster"], (0, 1.7, -9.5), (8.0, 3.4, 4.0), faces="+x-x+y-z")
    m.quad(MAT["plaster"], (-4, 0, -7.5), (4, 0, -7.5), (4, 3.4, -7.5), (-4, 3.4, -7.5))
    m.quad(MAT["shop_glass"], (-3.5, 0.3, -7.48), (1.5, 0.3, -7.48), (1.5, 2.6, -7.48), (-3.5, 2.6, -7.48), uv=(0, 0, 1, 1))
    r = textures.sign_rect(textures.sign_index("FUEL"), 6.0, 0.6)
    m.box(MAT["trim_black"], (0, 3.0, -7.38), (6.0, 0.6, 0.2), uv={"+z": (MAT["signs"], r)})
    r = textures.sign_rect(textures.sign_index("FUEL"), 3.2, 0.8)
    # pole sign
    with m.at(translate(8.5, 0, 6.0)):
        m.cylinder(MAT["metal_grey"], 0.12, 6.0, segments=6)
    m.box(MAT["red"], (8.5, 6.4, 6.0), (3.2, 0.8, 0.3), uv={"+z": (MAT["signs"], r), "-z": (MAT["signs"], r)})
    root.add(Node("refuel_point", t=(0, 0, 2.5)))
    return root


def showroom():
    """The bus showroom: a 24 x 16 m hall with a glass front; a bus fits on the floor."""
    root, m = mesh_node("showroom")
    w, d, h = 24.0, 16.0, 6.5
    hw, hd = w / 2, d / 2
    m.box(MAT["plaster"], (0, h / 2, 0), (w, h, d), faces="+x-x-z")
    for x0 in range(-12, 12, 4):    # glass front in panes
        m.quad(MAT["glass_building"], (x0 + 0.1, 0, hd), (x0 + 3.9, 0, hd), (x0 + 3.9, h - 1.2, hd), (x0 + 0.1, h - 1.2, hd), uv=(0, 0, 1, 1))
        m.quad(MAT["metal_dark"], (x0, 0, hd + 0.01), (x0 + 0.1, 0, hd + 0.01), (x0 + 0.1, h - 1.2, hd + 0.01), (x0, h - 1.2, hd + 0.01))
    r = textures.sign_rect(textures.sign_index("SHOWROOM"), w, 1.2)
    m.box(MAT["trim_black"], (0, h - 0.6, hd + 0.05), (w, 1.2, 0.1), uv={"+z": (MAT["signs"], r)})
    flat_roof(m, w, d, h, parapet=0.4)
    # the floor inside and the inner walls, seen through the glass
    m.ground_quad(MAT["white"], -hw, -hd, hw, hd, y=0.01)
    m.quad(MAT["interior_wall"], (-hw + 0.2, 0, -hd + 0.2), (hw - 0.2, 0, -hd + 0.2), (hw - 0.2, h, -hd + 0.2), (-hw + 0.2, h, -hd + 0.2))
    for sx in (1, -1):
        x = sx * (hw - 0.2)
        pts = [(x, 0, -hd), (x, 0, hd), (x, h, hd), (x, h, -hd)]
        m.poly(MAT["interior_wall"], pts if sx > 0 else [pts[1], pts[0], pts[3], pts[2]], [(0, 0)] * 4)
    m.quad(MAT["lamp_street"], (-hw, h - 0.2, -hd), (hw, h - 0.2, -hd), (hw, h - 0.2, hd), (-hw, h - 0.2, hd))
    root.add(Node("display_spot", t=(0, 0, 0)))
    return root


def bus_shelter():
    """A 4 m shelter, open to the road on +Z: glass back and ends, roof, bench, timetable
    and a stop sign on a pole at the kerb side."""
    root, m = mesh_node("bus_shelter")
    w, d, h = 4.0, 1.6, 2.5
    hw, hd = w / 2, d / 2
    for x in (-hw, hw):
        for z in (-hd, hd):
            m.box(MAT["metal_dark"], (x, h / 2, z), (0.08, h, 0.08))
    m.box(MAT["metal_dark"], (0, h + 0.05, 0), (w + 0.3, 0.1, d + 0.4))
    glass = MAT["glass"]
    for pts in ([(hw, 0.1, -hd), (-hw, 0.1, -hd), (-hw, h - 0.1, -hd), (hw, h - 0.1, -hd)],
                [(-hw, 0.1, -hd), (-hw, 0.1, hd - 0.4), (-hw, h - 0.1, hd - 0.4), (-hw, h - 0.1, -hd)],
                [(hw, 0.1, hd - 0.4), (hw, 0.1, -hd), (hw, h - 0.1, -hd), (hw, h - 0.1, hd - 0.4)]):
        m.poly(glass, pts, [(0, 0), (1, 0), (1, 1), (0, 1)])
        m.poly(glass, list(reversed(pts)), [(0, 0), (0, 1), (1, 1), (1, 0)])
    m.box(MAT["wood"], (0, 0.45, -hd + 0.35), (w - 0.4, 0.06, 0.45))
    m.box(MAT["wood"], (0, 0.8, -hd + 0.12), (w - 0.4, 0.4, 0.05))
    for x in (-1.4, 1.4):
        m.box(MAT["metal_dark"], (x, 0.22, -hd + 0.35), (0.06, 0.44, 0.4))
    m.box(MAT["white"], (hw - 0.6, 1.5, -hd + 0.05), (0.8, 1.0, 0.03))   # timetable
    # stop sign on its pole, at the front right
    with m.at(translate(-hw - 0.8, 0, hd + 0.6)):
        m.cylinder(MAT["metal_grey"], 0.05, 3.0, segments=6)
    r = textures.sign_rect(textures.sign_index("BUS STOP"), 1.8, 0.4)
    m.box(MAT["green"], (-hw - 0.8, 2.7, hd + 0.6), (1.8, 0.4, 0.08),
          uv={"+z": (MAT["signs"], r), "-z": (MAT["signs"], r)})
    root.add(Node("wait_point", t=(0, 0, 0)), Node("kerb_point", t=(0, 0, hd + 1.0)))
    return root


def models():
    out = {}
    for n in (shop("building_shop_a", "BAKERY", "plaster", 1, awning="red"),
              shop("building_shop_b", "CAFE", "plaster_ochre", 2, awning="green"),
              shop("building_shop_c", "MARKET", "brick", 2, w=12.0),
              shop("building_shop_d", "PHARMACY", "plaster_blue", 1),
              shop("building_shop_e", "BOOKS", "brick", 3, w=8.0),
              apartment("building_apartment_a", 12.0, 10.0, 5, "plaster"),
              apartment("building_apartment_b", 15.0, 10.0, 4, "plaster_blue"),
              apartment("building_apartment_c", 9.0, 9.0, 7, "plaster_ochre"),
              village_house("house_village_a", "plaster"),
              village_house("house_village_b", "plaster_ochre", 9.0, 7.0, 2),
              village_house("house_village_c", "brick", 7.0, 6.0, 1)):
        out[n.name] = (n, {})
    out["bus_station"] = (bus_station(), {"nodes": ("bustationdoor", "bustationdoor2", "bay_left", "bay_right"),
                                          "views": [((14, 12, 32), (0, 3, 0)),
                                                    ((14, 12, 32), (0, 3, 0), {"turn": {}, "hide": ("bustationdoor",)})]})
    out["fuel_station"] = (fuel_station(), {"nodes": ("pump_1", "pump_2", "refuel_point"),
                                            "views": [None, ((-14, 7, -26), (0, 2, -6))]})
    out["showroom"] = (showroom(), {"nodes": ("display_spot",)})
    out["bus_shelter"] = (bus_shelter(), {"nodes": ("wait_point", "kerb_point"),
                                          "views": [((4, 3, 6), (0, 1.2, 0))]})
    for k in ("building_apartment_a", "building_apartment_b", "building_apartment_c", "building_shop_c"):
        out[k][1]["views"] = [None, ((20, 8, 24), (0, 6, 0), {"night": True})]
    return out
