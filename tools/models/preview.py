"""A small software rasteriser that draws a written .glb file (read back from its bytes, so
the preview shows what a loader gets) to a PNG: textures, cut-out, blended glass, emissive,
skinning with an animation clip posed at a given time. For reviewing shapes by eye."""

import math
import os
import struct

import png
from glb import read_glb, trs_matrix, mat4_mul, COMPONENTS

FMT = {5126: "f", 5123: "H", 5125: "I", 5121: "B"}


def accessor(doc, binary, i):
    a = doc["accessors"][i]
    v = doc["bufferViews"][a["bufferView"]]
    n = COMPONENTS[a["type"]]
    fmt = "<%d%s" % (n * a["count"], FMT[a["componentType"]])
    flat = struct.unpack_from(fmt, binary, v.get("byteOffset", 0) + a.get("byteOffset", 0))
    return [flat[k * n:(k + 1) * n] for k in range(a["count"])]


def slerp(a, b, t):
    d = sum(x * y for x, y in zip(a, b))
    if d < 0:
        b, d = tuple(-x for x in b), -d
    if d > 0.9995:
        r = tuple(x + (y - x) * t for x, y in zip(a, b))
    else:
        th = math.acos(d)
        s = math.sin(th)
        r = tuple(x * math.sin((1 - t) * th) / s + y * math.sin(t * th) / s for x, y in zip(a, b))
    n = math.sqrt(sum(x * x for x in r))
    return tuple(x / n for x in r)


def pose(doc, binary, clip, time):
    """Node TRS after applying animation `clip` at `time` (looped)."""
    trs = [[tuple(n.get("translation", (0, 0, 0))), tuple(n.get("rotation", (0, 0, 0, 1))),
            tuple(n.get("scale", (1, 1, 1)))] for n in doc["nodes"]]
    for an in doc.get("animations", []):
        if an["name"] != clip:
            continue
        for ch in an["channels"]:
            s = an["samplers"][ch["sampler"]]
            times = [x[0] for x in accessor(doc, binary, s["input"])]
            vals = accessor(doc, binary, s["output"])
            t = time % times[-1] if times[-1] > 0 else 0
            k = 0
            while k < len(times) - 2 and times[k + 1] < t:
                k += 1
            f = 0 if times[k + 1] == times[k] else min(1, max(0, (t - times[k]) / (times[k + 1] - times[k])))
            path = ch["target"]["path"]
            node = ch["target"]["node"]
            if path == "rotation":
                trs[node][1] = slerp(vals[k], vals[k + 1], f)
            elif path == "translation":
                trs[node][0] = tuple(a + (b - a) * f for a, b in zip(vals[k], vals[k + 1]))
    return trs


def world_matrices(doc, trs):
    out = [None] * len(doc["nodes"])
    def rec(i, parent):
        g = mat4_mul(parent, trs_matrix(*trs[i]))
        out[i] = g
        for c in doc["nodes"][i].get("children", []):
            rec(c, g)
    for r in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        rec(r, [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]])
    return out


def xform(m, p):
    return (m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3],
            m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3],
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3])


_tex_cache = {}


def texture(path):
    if path not in _tex_cache:
        with open(path, "rb") as f:
            _tex_cache[path] = png.decode(f.read())
    return _tex_cache[path]


def triangles(path, clip=None, time=0.0, hide=(), turn=None):
    """World-space triangles [(p0, p1, p2, uv0, uv1, uv2, material dict, textures)] of a model."""
    with open(path, "rb") as f:
        doc, binary = read_glb(f.read(), path)
    trs = pose(doc, binary, clip, time)
    for i, n in enumerate(doc["nodes"]):
        if turn and n["name"] in turn:
            trs[i][1] = tuple(turn[n["name"]])
    world = world_matrices(doc, trs)
    base = os.path.dirname(path)
    def tex(info):
        if not info:
            return None
        img = doc["images"][doc["textures"][info["index"]]["source"]]
        return texture(os.path.join(base, img["uri"]))
    hidden = set()
    for i, n in enumerate(doc["nodes"]):
        if n["name"] in hide:
            stack = [i]
            while stack:
                k = stack.pop()
                hidden.add(k)
                stack += doc["nodes"][k].get("children", [])
    out = []
    for ni, n in enumerate(doc["nodes"]):
        if "mesh" not in n or ni in hidden:
            continue
        joint_mats = None
        if "skin" in n:
            sk = doc["skins"][n["skin"]]
            ibm = accessor(doc, binary, sk["inverseBindMatrices"])
            joint_mats = []
            for j, inv in zip(sk["joints"], ibm):
                m = [[inv[c * 4 + r] for c in range(4)] for r in range(4)]
                joint_mats.append(mat4_mul(world[j], m))
        for p in doc["meshes"][n["mesh"]]["primitives"]:
            pos = accessor(doc, binary, p["attributes"]["POSITION"])
            uv = accessor(doc, binary, p["attributes"]["TEXCOORD_0"]) if "TEXCOORD_0" in p["attributes"] else [(0, 0)] * len(pos)
            if joint_mats:
                js = accessor(doc, binary, p["attributes"]["JOINTS_0"])
                ws = accessor(doc, binary, p["attributes"]["WEIGHTS_0"])
                wp = []
                for q, j, w in zip(pos, js, ws):
                    acc = [0.0, 0.0, 0.0]
                    for k in range(4):
                        if w[k]:
                            r = xform(joint_mats[j[k]], q)
                            acc = [acc[c] + r[c] * w[k] for c in range(3)]
                    wp.append(tuple(acc))
            else:
                wp = [xform(world[ni], q) for q in pos]
            idx = [x[0] for x in accessor(doc, binary, p["indices"])]
            mat = doc["materials"][p["material"]]
            texs = (tex(mat["pbrMetallicRoughness"].get("baseColorTexture")), tex(mat.get("emissiveTexture")))
            for k in range(0, len(idx), 3):
                a, b, c = idx[k:k + 3]
                out.append((wp[a], wp[b], wp[c], uv[a], uv[b], uv[c], mat, texs))
    return out


# Colour textures hold sRGB; lighting works in linear light, as the game's renderer does.
LINEAR = [((k / 255 + 0.055) / 1.055) ** 2.4 if k / 255 > 0.04045 else k / 255 / 12.92 for k in range(256)]


def sample(img, u, v):
    x = int((u % 1.0) * img.w) % img.w
    y = int((v % 1.0) * img.h) % img.h
    i = (y * img.w + x) * img.c
    px = img.px
    if img.c == 4:
        return LINEAR[px[i]], LINEAR[px[i + 1]], LINEAR[px[i + 2]], px[i + 3] / 255
    return LINEAR[px[i]], LINEAR[px[i + 1]], LINEAR[px[i + 2]], 1.0


def encode_srgb(v):
    v = min(1.0, max(0.0, v))
    return 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055


def render(tris, out_path, eye, target, w=320, h=240, fov=50.0, night=False):
    def sub(a, b):
        return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
    def cross(a, b):
        return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    def nrm(a):
        l = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2) or 1
        return (a[0] / l, a[1] / l, a[2] / l)
    fwd = nrm(sub(target, eye))
    right = nrm(cross(fwd, (0, 1, 0)))
    up = cross(right, fwd)
    f = 1 / math.tan(math.radians(fov) / 2)
    sky = (0.004, 0.005, 0.01) if night else (0.35, 0.5, 0.7)
    col = [list(sky) for _ in range(w * h)]
    depth = [1e30] * (w * h)
    sun = nrm((0.4, 0.8, 0.3))
    amb = 0.02 if night else 0.35
    lit = 0.03 if night else 0.8

    def project(p):
        d = sub(p, eye)
        x, y, z = d[0] * right[0] + d[1] * right[1] + d[2] * right[2], d[0] * up[0] + d[1] * up[1] + d[2] * up[2], \
            d[0] * fwd[0] + d[1] * fwd[1] + d[2] * fwd[2]
        if z < 0.05:
            return None
        return (w / 2 + x * f / z * h / 2, h / 2 - y * f / z * h / 2, z)

    opaque = [t for t in tris if t[6].get("alphaMode") != "BLEND"]
    blend = [t for t in tris if t[6].get("alphaMode") == "BLEND"]
    for pass_tris, blending in ((opaque, False), (blend, True)):
        for p0, p1, p2, t0, t1, t2, mat, (ctex, etex) in pass_tris:
            s0, s1, s2 = project(p0), project(p1), project(p2)
            if not (s0 and s1 and s2):
                continue
            area = (s1[0] - s0[0]) * (s2[1] - s0[1]) - (s1[1] - s0[1]) * (s2[0] - s0[0])
            two_sided = mat.get("doubleSided", False)
            if area >= 0 and not two_sided:   # screen y points down: front faces have negative area
                continue
            if abs(area) < 1e-9:
                continue
            n = nrm(cross(sub(p1, p0), sub(p2, p0)))
            if area > 0:
                n = (-n[0], -n[1], -n[2])
            shade = amb + lit * max(0.0, n[0] * sun[0] + n[1] * sun[1] + n[2] * sun[2])
            pbr = mat["pbrMetallicRoughness"]
            bc = pbr.get("baseColorFactor", [1, 1, 1, 1])
            em = mat.get("emissiveFactor", [0, 0, 0])
            mask = mat.get("alphaMode") == "MASK"
            x0, x1 = max(0, int(min(s0[0], s1[0], s2[0]))), min(w - 1, int(max(s0[0], s1[0], s2[0])) + 1)
            y0, y1 = max(0, int(min(s0[1], s1[1], s2[1]))), min(h - 1, int(max(s0[1], s1[1], s2[1])) + 1)
            iz0, iz1, iz2 = 1 / s0[2], 1 / s1[2], 1 / s2[2]
            for y in range(y0, y1 + 1):
                py = y + 0.5
                for x in range(x0, x1 + 1):
                    px = x + 0.5
                    w0 = ((s1[0] - px) * (s2[1] - py) - (s1[1] - py) * (s2[0] - px)) / area
                    w1 = ((s2[0] - px) * (s0[1] - py) - (s2[1] - py) * (s0[0] - px)) / area
                    w2 = 1 - w0 - w1
                    if w0 < 0 or w1 < 0 or w2 < 0:
                        continue
                    iz = w0 * iz0 + w1 * iz1 + w2 * iz2
                    z = 1 / iz
                    k = y * w + x
                    if z >= depth[k]:
                        continue
                    c = bc
                    e = em
                    if ctex or etex:
                        u = (w0 * t0[0] * iz0 + w1 * t1[0] * iz1 + w2 * t2[0] * iz2) * z
                        v = (w0 * t0[1] * iz0 + w1 * t1[1] * iz1 + w2 * t2[1] * iz2) * z
                        if ctex:
                            tc = sample(ctex, u, v)
                            if mask and tc[3] < 0.5:
                                continue
                            c = (bc[0] * tc[0], bc[1] * tc[1], bc[2] * tc[2], bc[3] * tc[3])
                        if etex:
                            te = sample(etex, u, v)
                            e = (em[0] * te[0], em[1] * te[1], em[2] * te[2])
                    glow = 1.0 if night else 0.3
                    r = (c[0] * shade + e[0] * glow, c[1] * shade + e[1] * glow, c[2] * shade + e[2] * glow)
                    if blending:
                        a = c[3]
                        old = col[k]
                        col[k] = [old[i] * (1 - a) + r[i] * a for i in range(3)]
                    else:
                        col[k] = list(r)
                        depth[k] = z
    img = png.Image(w, h)
    for k, c in enumerate(col):
        img.px[k * 3:k * 3 + 3] = bytes(int(255 * encode_srgb(v) + 0.5) for v in c)
    with open(out_path, "wb") as fo:
        fo.write(png.encode(img))
    return img


def contact_sheet(images, out_path, cols=4, labels=None):
    """Tiles equal-size images into one PNG, with each tile's name in the corner."""
    w, h = images[0].w, images[0].h
    rows = (len(images) + cols - 1) // cols
    sheet = png.Image(w * cols, h * rows, 3, (255, 255, 255))
    for i, im in enumerate(images):
        ox, oy = (i % cols) * w, (i // cols) * h
        for y in range(h):
            s = y * w * 3
            d = ((oy + y) * sheet.w + ox) * 3
            sheet.px[d:d + w * 3] = im.px[s:s + w * 3]
        if labels:
            png.draw_text(sheet, labels[i][:26], ox + 3, oy + 3, 1, (0, 0, 0))
    with open(out_path, "wb") as fo:
        fo.write(png.encode(sheet))
