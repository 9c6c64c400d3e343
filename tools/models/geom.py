"""Low-poly mesh building: boxes, prisms, cylinders, spheres, height fields and quads,
flat shaded, with a transform stack, grouped into one primitive per material.

Coordinates are metres, +Y up, +Z forward; triangles wind counter-clockwise seen from
the outside. Texture coordinates on metric faces run one unit per `Material.scale` metres,
so a tiling texture keeps its size whatever the box.
"""

import math


# ---- small vector and matrix helpers -------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


IDENTITY = ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))


def mat_mul(a, b):
    """Product of two 3x4 affine matrices (rows), a applied after b."""
    out = []
    for r in range(3):
        row = []
        for c in range(4):
            v = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c]
            if c == 3:
                v += a[r][3]
            row.append(v)
        out.append(tuple(row))
    return tuple(out)


def translate(x, y, z):
    return ((1.0, 0.0, 0.0, x), (0.0, 1.0, 0.0, y), (0.0, 0.0, 1.0, z))


def scale(x, y, z):
    return ((x, 0.0, 0.0, 0.0), (0.0, y, 0.0, 0.0), (0.0, 0.0, z, 0.0))


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1.0, 0.0, 0.0, 0.0), (0.0, c, -s, 0.0), (0.0, s, c, 0.0))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0.0, s, 0.0), (0.0, 1.0, 0.0, 0.0), (-s, 0.0, c, 0.0))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0.0, 0.0), (s, c, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))


def apply_point(m, p):
    return (m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3],
            m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3],
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3])


def normal_matrix(m):
    """Inverse transpose of the 3x3 part."""
    a, b, c = m[0][:3], m[1][:3], m[2][:3]
    det = dot(a, cross(b, c))
    if abs(det) < 1e-15:
        return ((1, 0, 0), (0, 1, 0), (0, 0, 1))
    # Rows of the inverse transpose are the cofactor rows divided by the determinant.
    return (mul(cross(b, c), 1 / det), mul(cross(c, a), 1 / det), mul(cross(a, b), 1 / det))


def apply_normal(nm, n):
    return norm((dot(nm[0], n), dot(nm[1], n), dot(nm[2], n)))


def quat_axis(axis, deg):
    ax = norm(axis)
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


# ---- materials ------------------------------------------------------------------------------

class Material:
    """A glTF metallic-roughness material. `texture` and `emissive_texture` name PNG files
    under content/models/textures/ (without the extension). `alpha` is OPAQUE, MASK (cut-out
    at 0.5) or BLEND."""

    def __init__(self, name, color=(1, 1, 1, 1), texture=None, scale=1.0, emissive=(0, 0, 0),
                 emissive_texture=None, alpha="OPAQUE", metallic=0.0, roughness=0.8, double_sided=False,
                 night=False, beams=False):
        self.name = name
        self.color = tuple(color) if len(color) == 4 else tuple(color) + (1.0,)
        self.texture = texture
        self.scale = scale
        self.emissive = tuple(emissive)
        self.emissive_texture = emissive_texture
        self.alpha = alpha
        self.metallic = metallic
        self.roughness = roughness
        self.double_sided = double_sided or alpha == "MASK"
        self.night = night or beams   # emissive only meant to show in the dark (lit windows, lamps)
        self.beams = beams            # ... and then all at once, with the headlights' beams


# ---- meshes ------------------------------------------------------------------------------------

class Prim:
    def __init__(self, material):
        self.material = material
        self.pos, self.nrm, self.uv, self.joints, self.weights, self.idx = [], [], [], [], [], []


class Mesh:
    """Geometry for one glTF mesh: one primitive per material, in first-use order."""

    def __init__(self, name):
        self.name = name
        self.prims = {}
        self.stack = [IDENTITY]
        self.joint = None   # when set, new vertices are bound fully to this joint index

    # transform stack
    def push(self, m):
        self.stack.append(mat_mul(self.stack[-1], m))
        return self

    def pop(self):
        self.stack.pop()

    def __enter__(self):
        return self

    def __exit__(self, *a):
        self.pop()

    def at(self, *ms):
        """with mesh.at(translate(...), rot_y(...)): geometry inside is placed by the matrices
        (the first one outermost)."""
        m = IDENTITY
        for x in ms:
            m = mat_mul(m, x)
        return self.push(m)

    def prim(self, mat):
        p = self.prims.get(mat.name)
        if p is None:
            p = self.prims[mat.name] = Prim(mat)
        return p

    def empty(self):
        return not any(p.idx for p in self.prims.values())

    def tri_count(self):
        return sum(len(p.idx) for p in self.prims.values()) // 3

    # raw emitters
    def poly(self, mat, pts, uvs, normals=None):
        """A convex polygon, counter-clockwise from outside; flat normal unless given."""
        m = self.stack[-1]
        nm = normal_matrix(m)
        wp = [apply_point(m, p) for p in pts]
        if normals is None:
            n = (0.0, 0.0, 0.0)
            for i in range(1, len(wp) - 1):
                n = add(n, cross(sub(wp[i], wp[0]), sub(wp[i + 1], wp[0])))
            ns = [norm(n)] * len(wp)
        else:
            ns = [apply_normal(nm, x) for x in normals]
        p = self.prim(mat)
        base = len(p.pos)
        p.pos += wp
        p.nrm += ns
        p.uv += [tuple(u) for u in uvs]
        if self.joint is not None:
            p.joints += [(self.joint, 0, 0, 0)] * len(wp)
            p.weights += [(1.0, 0.0, 0.0, 0.0)] * len(wp)
        for i in range(1, len(wp) - 1):
            p.idx += [base, base + i, base + i + 1]

    def quad(self, mat, p0, p1, p2, p3, uv=None):
        """A quad p0..p3 counter-clockwise from outside. uv: a rect (u0, v0, u1, v1) put on
        p0 (u0, v1), p1 (u1, v1), p2 (u1, v0), p3 (u0, v0) (image top is v0), or None for
        metric coordinates along p0->p1 and p0->p3."""
        if uv is None:
            s = mat.scale
            w = math.dist(p0, p1) / s
            h = math.dist(p0, p3) / s
            # Metric faces start where their world position says, so neighbouring pieces join.
            wp0 = apply_point(self.stack[-1], p0)
            off_u = (wp0[0] + wp0[2]) / s
            off_v = -wp0[1] / s
            uvs = [(off_u, off_v), (off_u + w, off_v), (off_u + w, off_v - h), (off_u, off_v - h)]
        else:
            u0, v0, u1, v1 = uv
            uvs = [(u0, v1), (u1, v1), (u1, v0), (u0, v0)]
        self.poly(mat, [p0, p1, p2, p3], uvs)

    def ground_quad(self, mat, x0, z0, x1, z1, y=0.0, uv=None):
        """An upward quad over [x0, x1] x [z0, z1]; metric uv from world x, z unless uv given
        as (u0, v0, u1, v1) for the corners (x0, z0) and (x1, z1)."""
        pts = [(x0, y, z1), (x1, y, z1), (x1, y, z0), (x0, y, z0)]
        m = self.stack[-1]
        if uv is None:
            s = mat.scale
            uvs = []
            for q in pts:
                w = apply_point(m, q)
                uvs.append((w[0] / s, -w[2] / s))
        else:
            u0, v0, u1, v1 = uv
            uvs = [(u0, v1), (u1, v1), (u1, v0), (u0, v0)]
        self.poly(mat, pts, uvs)

    # solids
    def box(self, mat, center, size, uv=None, faces="+x-x+y-y+z-z"):
        """An axis-aligned box (in the current frame). uv: None (metric on every face), a rect
        for every face, or a dict face -> rect / material; faces limits which sides are made."""
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        sides = {
            "+z": ((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)),
            "-z": ((x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)),
            "+x": ((x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)),
            "-x": ((x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)),
            "+y": ((x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)),
            "-y": ((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)),
        }
        for f, pts in sides.items():
            if f not in faces:
                continue
            r, m = uv, mat
            if isinstance(uv, dict):
                r = uv.get(f)
                if isinstance(r, Material):
                    m, r = r, None
                elif isinstance(r, tuple) and len(r) == 2:
                    m, r = r
            self.quad(m, *pts, uv=r)

    def prism(self, mat, outline, z0, z1, cap_mat=None, side_uv=None, cap_uv=None):
        """Extrudes a convex outline [(x, y)] (counter-clockwise seen from +Z) from z0 to z1.
        Sides are flat faces; caps use cap_mat (default mat) with metric or rect uv."""
        cap_mat = cap_mat or mat
        area = sum(outline[i][0] * outline[(i + 1) % len(outline)][1] - outline[(i + 1) % len(outline)][0] * outline[i][1]
                   for i in range(len(outline)))
        if area < 0:
            outline = list(reversed(outline))
        n = len(outline)
        for i in range(n):
            a, b = outline[i], outline[(i + 1) % n]
            self.quad(mat, (a[0], a[1], z0), (b[0], b[1], z0), (b[0], b[1], z1), (a[0], a[1], z1), uv=side_uv)
        xs = [p[0] for p in outline]
        ys = [p[1] for p in outline]
        def cap_uvs(pts, flip):
            if cap_uv is None:
                s = cap_mat.scale
                return [((-p[0] if flip else p[0]) / s, -p[1] / s) for p in pts]
            u0, v0, u1, v1 = cap_uv
            w, h = (max(xs) - min(xs)) or 1, (max(ys) - min(ys)) or 1
            out = []
            for p in pts:
                tx = (p[0] - min(xs)) / w
                if flip:
                    tx = 1 - tx
                out.append((u0 + (u1 - u0) * tx, v1 + (v0 - v1) * (p[1] - min(ys)) / h))
            return out
        front = [(p[0], p[1], z1) for p in outline]
        self.poly(cap_mat, front, cap_uvs(outline, False))
        back = [(p[0], p[1], z0) for p in reversed(outline)]
        self.poly(cap_mat, back, cap_uvs(list(reversed(outline)), True))

    def cylinder(self, mat, radius, height, segments=12, cap_mat=None, smooth=True, caps=True, r_top=None,
                 cap_uv=None):
        """A cylinder (or cone frustum when r_top differs) standing on y = 0 along +Y."""
        cap_mat = cap_mat or mat
        r_top = radius if r_top is None else r_top
        slope = (radius - r_top) / height if height else 0.0
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments
            c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
            p = [(radius * s0, 0, radius * c0), (radius * s1, 0, radius * c1),
                 (r_top * s1, height, r_top * c1), (r_top * s0, height, r_top * c0)]
            u0, u1 = i / segments, (i + 1) / segments
            uvs = [(u0, 1), (u1, 1), (u1, 0), (u0, 0)]
            if r_top < 1e-6:
                p = p[:3]
                uvs = uvs[:3]
            if smooth:
                n0, n1 = norm((s0, slope, c0)), norm((s1, slope, c1))
                ns = [n0, n1, n1, n0][:len(p)]
                self.poly(mat, p, uvs, ns)
            else:
                self.poly(mat, p, uvs)
        if caps:
            def ring(r, y, rev):
                pts = [(r * math.sin(2 * math.pi * i / segments), y, r * math.cos(2 * math.pi * i / segments))
                       for i in range(segments)]
                if cap_uv is None:
                    uvs = [(0.5 + 0.5 * q[0] / max(r, 1e-6), 0.5 - 0.5 * q[2] / max(r, 1e-6)) for q in pts]
                else:
                    u0, v0, u1, v1 = cap_uv
                    uvs = [(u0 + (u1 - u0) * (0.5 + 0.5 * q[0] / max(r, 1e-6)),
                            v0 + (v1 - v0) * (0.5 - 0.5 * q[2] / max(r, 1e-6))) for q in pts]
                if rev:
                    pts.reverse()
                    uvs.reverse()
                return pts, uvs
            if r_top > 1e-6:
                pts, uvs = ring(r_top, height, False)
                self.poly(cap_mat, pts, uvs)
            pts, uvs = ring(radius, 0, True)
            self.poly(cap_mat, pts, uvs)

    def sphere(self, mat, radius, rings=6, segments=10, smooth=True, squash=(1, 1, 1)):
        """A low-poly UV sphere centred on the origin, scaled by squash."""
        sx, sy, sz = squash
        def pt(i, j):
            th = math.pi * i / rings
            ph = 2 * math.pi * j / segments
            d = (math.sin(th) * math.sin(ph), math.cos(th), math.sin(th) * math.cos(ph))
            return (d[0] * radius * sx, d[1] * radius * sy, d[2] * radius * sz), norm((d[0] / sx, d[1] / sy, d[2] / sz))
        for i in range(rings):
            for j in range(segments):
                a, na = pt(i, j)
                b, nb = pt(i + 1, j)
                c, nc = pt(i + 1, j + 1)
                d, nd = pt(i, j + 1)
                uv = [(j / segments, i / rings), (j / segments, (i + 1) / rings),
                      ((j + 1) / segments, (i + 1) / rings), ((j + 1) / segments, i / rings)]
                if i == 0:
                    self.poly(mat, [a, b, c], uv[:3], [na, nb, nc] if smooth else None)
                elif i == rings - 1:
                    self.poly(mat, [a, b, d], [uv[0], uv[1], uv[3]], [na, nb, nd] if smooth else None)
                else:
                    self.poly(mat, [a, b, c, d], uv, [na, nb, nc, nd] if smooth else None)

    def heightfield(self, mat, x0, z0, x1, z1, nx, nz, height):
        """A grid of nx x nz cells over [x0, x1] x [z0, z1] with y = height(x, z); smooth
        normals from the height function, metric uv."""
        def h(x, z):
            return height(x, z)
        def n(x, z):
            e = 0.5
            return norm((h(x - e, z) - h(x + e, z), 2 * e, h(x, z - e) - h(x, z + e)))
        s = mat.scale
        for i in range(nx):
            for j in range(nz):
                xa, xb = x0 + (x1 - x0) * i / nx, x0 + (x1 - x0) * (i + 1) / nx
                za, zb = z0 + (z1 - z0) * j / nz, z0 + (z1 - z0) * (j + 1) / nz
                pts = [(xa, h(xa, zb), zb), (xb, h(xb, zb), zb), (xb, h(xb, za), za), (xa, h(xa, za), za)]
                self.poly(mat, pts, [(q[0] / s, -q[2] / s) for q in pts], [n(q[0], q[2]) for q in pts])

    def ribbon(self, mat, left, right, y=0.0, uv_len=None, u_range=(0.0, 1.0)):
        """An upward strip between two polylines [(x, z)] of equal length (left and right as
        seen travelling along them). uv: u across from left to right over u_range, v along the
        strip in metres / mat.scale (or uv_len metres per unit)."""
        s = uv_len or mat.scale
        dist = 0.0
        for i in range(len(left) - 1):
            la, lb, ra, rb = left[i], left[i + 1], right[i], right[i + 1]
            mid_a = ((la[0] + ra[0]) / 2, (la[1] + ra[1]) / 2)
            mid_b = ((lb[0] + rb[0]) / 2, (lb[1] + rb[1]) / 2)
            step = math.dist(mid_a, mid_b)
            va, vb = -dist / s, -(dist + step) / s
            dist += step
            pts = [(ra[0], y, ra[1]), (la[0], y, la[1]), (lb[0], y, lb[1]), (rb[0], y, rb[1])]
            uvs = [(u_range[1], va), (u_range[0], va), (u_range[0], vb), (u_range[1], vb)]
            # Which winding faces up depends on the direction of travel: fix it by the normal.
            a, b, c = pts[0], pts[1], pts[2]
            if cross(sub(b, a), sub(c, a))[1] < 0:
                pts.reverse()
                uvs.reverse()
            self.poly(mat, pts, uvs)
