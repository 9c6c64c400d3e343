"""Writes glTF 2.0 binary files (.glb) from node trees of geom.Mesh objects, and checks
them back: structure, indices, accessor bounds, buffer sizes, skins and animations.

Images are separate PNG files in the textures folder beside the models (uri
"textures/NAME.png"), shared by every model that uses them.
"""

import json
import math
import os
import struct

from geom import Material
import palette

PALETTE = Material("palette", texture="palette", roughness=0.75)

FLOAT, UINT16, UINT32, UINT8 = 5126, 5123, 5125, 5121
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
SIZES = {FLOAT: 4, UINT16: 2, UINT32: 4, UINT8: 1, 5120: 1, 5122: 2}
GENERATOR = "Velmora Bus model generator"


class Node:
    def __init__(self, name, t=(0, 0, 0), r=(0, 0, 0, 1), s=(1, 1, 1), mesh=None, children=None, extras=None):
        self.name = name
        self.t, self.r, self.s = tuple(t), tuple(r), tuple(s)
        self.mesh = mesh
        self.children = list(children or [])
        self.skin = None
        self.extras = extras

    def add(self, *nodes):
        self.children += [n for n in nodes if n is not None]
        return self

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


class Skin:
    def __init__(self, name, joints):
        self.name = name
        self.joints = joints  # list of Node, the order JOINTS_0 indexes


class Animation:
    def __init__(self, name):
        self.name = name
        self.channels = []  # (node, "rotation" | "translation", times, values)

    def track(self, node, path, times, values):
        self.channels.append((node, path, list(times), [tuple(v) for v in values]))


# ---- matrices for the skin -----------------------------------------------------------------

def trs_matrix(t, r, s):
    x, y, z, w = r
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[m[i][0] * s[0], m[i][1] * s[1], m[i][2] * s[2], t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def mat4_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def mat4_inverse_affine(m):
    r = [row[:3] for row in m[:3]]
    det = (r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0])
           + r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]))
    inv = [[(r[(j + 1) % 3][(i + 1) % 3] * r[(j + 2) % 3][(i + 2) % 3]
             - r[(j + 1) % 3][(i + 2) % 3] * r[(j + 2) % 3][(i + 1) % 3]) / det for j in range(3)] for i in range(3)]
    t = [m[i][3] for i in range(3)]
    it = [-sum(inv[i][k] * t[k] for k in range(3)) for i in range(3)]
    return [inv[0] + [it[0]], inv[1] + [it[1]], inv[2] + [it[2]], [0, 0, 0, 1]]


def global_matrices(root):
    out = {}
    def rec(n, parent):
        g = mat4_mul(parent, trs_matrix(n.t, n.r, n.s))
        out[id(n)] = g
        for c in n.children:
            rec(c, g)
    rec(root, [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]])
    return out


# ---- writing ---------------------------------------------------------------------------------

class _Writer:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": GENERATOR}, "scene": 0, "scenes": [],
                    "nodes": [], "meshes": [], "accessors": [], "bufferViews": [], "buffers": []}
        self.materials = {}
        self.textures = {}

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(v)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, typ, ctype=FLOAT, target=None, bounds=False, normalized=False):
        n = COMPONENTS[typ]
        flat = []
        for v in values:
            if n == 1:
                flat.append(v)
            else:
                flat.extend(v)
        fmt = {FLOAT: "f", UINT16: "H", UINT32: "I", UINT8: "B"}[ctype]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        a = {"bufferView": self.view(data, target), "componentType": ctype, "count": len(values), "type": typ}
        if normalized:
            a["normalized"] = True
        if bounds:
            # Bounds as the float32 values stored, so readers comparing them agree exactly.
            stored = struct.unpack("<%d%s" % (len(flat), fmt), data)
            cols = [stored[i::n] for i in range(n)]
            a["min"] = [float(min(c)) for c in cols]   # exact float32 values, as stored
            a["max"] = [float(max(c)) for c in cols]
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def texture(self, name):
        if name not in self.textures:
            images = self.doc.setdefault("images", [])
            images.append({"uri": "textures/%s.png" % name, "name": name})
            if "samplers" not in self.doc:
                self.doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
            self.doc.setdefault("textures", []).append({"sampler": 0, "source": len(images) - 1})
            self.textures[name] = len(self.doc["textures"]) - 1
        return self.textures[name]

    def material(self, m):
        if m.name in self.materials:
            return self.materials[m.name]
        colour = [palette.to_linear(c) for c in m.color[:3]] + [m.color[3]]
        pbr = {"baseColorFactor": [_f(c) for c in colour], "metallicFactor": _f(m.metallic),
               "roughnessFactor": _f(m.roughness)}
        if m.texture:
            pbr["baseColorTexture"] = {"index": self.texture(m.texture)}
        d = {"name": m.name, "pbrMetallicRoughness": pbr}
        if any(m.emissive):
            d["emissiveFactor"] = [_f(palette.to_linear(c)) for c in m.emissive]
        if m.emissive_texture:
            d["emissiveTexture"] = {"index": self.texture(m.emissive_texture)}
        if m.alpha != "OPAQUE":
            d["alphaMode"] = m.alpha
            if m.alpha == "MASK":
                d["alphaCutoff"] = 0.5
        if m.double_sided:
            d["doubleSided"] = True
        if m.night:
            d["extras"] = {"nightLight": True, "beamLight": True} if m.beams else {"nightLight": True}
        mats = self.doc.setdefault("materials", [])
        mats.append(d)
        self.materials[m.name] = len(mats) - 1
        return self.materials[m.name]

    def mesh(self, mesh):
        prims = []
        for p in merge_plain(mesh.prims.values()):
            if not p.idx:
                continue
            attrs = {"POSITION": self.accessor(p.pos, "VEC3", target=ARRAY_BUFFER, bounds=True),
                     "NORMAL": self.accessor(p.nrm, "VEC3", target=ARRAY_BUFFER),
                     "TEXCOORD_0": self.accessor(p.uv, "VEC2", target=ARRAY_BUFFER)}
            if p.joints:
                attrs["JOINTS_0"] = self.accessor(p.joints, "VEC4", UINT8, target=ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = self.accessor(p.weights, "VEC4", target=ARRAY_BUFFER)
            itype = UINT16 if len(p.pos) < 65536 else UINT32
            prims.append({"attributes": attrs, "indices": self.accessor(p.idx, "SCALAR", itype, ELEMENT_ARRAY_BUFFER),
                          "material": self.material(p.material), "mode": 4})
        self.doc["meshes"].append({"name": mesh.name, "primitives": prims})
        return len(self.doc["meshes"]) - 1


def merge_plain(prims):
    """The primitives with every plain-coloured one folded into one palette primitive (at
    the place of the first), its vertices pointing at their colour's swatch."""
    from geom import Prim
    out, merged = [], None
    for p in prims:
        if not palette.has(p.material.name):
            out.append(p)
            continue
        if merged is None:
            merged = Prim(PALETTE)
            out.append(merged)
        base = len(merged.pos)
        merged.pos += p.pos
        merged.nrm += p.nrm
        merged.uv += [palette.uv(p.material.name)] * len(p.pos)
        merged.joints += p.joints
        merged.weights += p.weights
        merged.idx += [i + base for i in p.idx]
    return out


def _f(v):
    """A float rounded to what float32 holds, written short."""
    return float("%.7g" % struct.unpack("<f", struct.pack("<f", v))[0])


def write_glb(root, path=None, skins=(), animations=()):
    """Serialises the tree under root (a Node; root itself is the scene's one root node)
    and returns the file's bytes; writes them to path when given."""
    w = _Writer()
    order = list(root.walk())
    index = {id(n): i for i, n in enumerate(order)}
    for n in order:
        d = {"name": n.name}
        if any(abs(v) > 0 for v in n.t):
            d["translation"] = [_f(v) for v in n.t]
        if n.r != (0, 0, 0, 1):
            d["rotation"] = [_f(v) for v in n.r]
        if n.s != (1, 1, 1):
            d["scale"] = [_f(v) for v in n.s]
        if n.children:
            d["children"] = [index[id(c)] for c in n.children]
        if n.extras:
            d["extras"] = n.extras
        w.doc["nodes"].append(d)
    written = {}
    for n in order:
        if n.mesh is not None and not n.mesh.empty():
            if id(n.mesh) not in written:
                written[id(n.mesh)] = w.mesh(n.mesh)
            w.doc["nodes"][index[id(n)]]["mesh"] = written[id(n.mesh)]
    if skins:
        g = global_matrices(root)
        w.doc["skins"] = []
        for si, sk in enumerate(skins):
            ibm = []
            for j in sk.joints:
                inv = mat4_inverse_affine(g[id(j)])
                ibm.append([inv[r][c] for c in range(4) for r in range(4)])  # column-major
            w.doc["skins"].append({"name": sk.name, "joints": [index[id(j)] for j in sk.joints],
                                   "inverseBindMatrices": w.accessor(ibm, "MAT4")})
        for n in order:
            if n.skin is not None:
                w.doc["nodes"][index[id(n)]]["skin"] = list(skins).index(n.skin)
    if animations:
        w.doc["animations"] = []
        for an in animations:
            samplers, channels = [], []
            for node, target, times, values in an.channels:
                inp = w.accessor(times, "SCALAR", bounds=True)
                out = w.accessor(values, "VEC4" if target == "rotation" else "VEC3")
                samplers.append({"input": inp, "output": out, "interpolation": "LINEAR"})
                channels.append({"sampler": len(samplers) - 1, "target": {"node": index[id(node)], "path": target}})
            w.doc["animations"].append({"name": an.name, "samplers": samplers, "channels": channels})
    w.doc["scenes"] = [{"name": root.name, "nodes": [0]}]
    while len(w.bin) % 4:
        w.bin.append(0)
    w.doc["buffers"] = [{"byteLength": len(w.bin)}]
    for k in ("meshes",):
        if not w.doc[k]:
            del w.doc[k]
    js = json.dumps(w.doc, separators=(",", ":")).encode()
    while len(js) % 4:
        js += b" "
    out = (struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + 8 + len(w.bin))
           + struct.pack("<II", len(js), 0x4E4F534A) + js + struct.pack("<II", len(w.bin), 0x004E4942) + bytes(w.bin))
    if path:
        with open(path, "wb") as f:
            f.write(out)
    return out


# ---- checking --------------------------------------------------------------------------------

class GlbError(Exception):
    pass


def read_glb(data, where):
    if len(data) < 20:
        raise GlbError("%s: too short for a glTF binary (%d bytes)" % (where, len(data)))
    magic, version, length = struct.unpack("<III", data[:12])
    if magic != 0x46546C67:
        raise GlbError("%s: not a glTF binary (bad magic)" % where)
    if version != 2:
        raise GlbError("%s: glTF version %d, expected 2" % (where, version))
    if length != len(data):
        raise GlbError("%s: header says %d bytes, file has %d" % (where, length, len(data)))
    jlen, jtype = struct.unpack("<II", data[12:20])
    if jtype != 0x4E4F534A or 20 + jlen > len(data):
        raise GlbError("%s: first chunk is not a JSON chunk inside the file" % where)
    try:
        doc = json.loads(data[20:20 + jlen])
    except ValueError as e:
        raise GlbError("%s: JSON chunk does not parse: %s" % (where, e))
    binary = b""
    pos = 20 + jlen
    if pos < len(data):
        blen, btype = struct.unpack("<II", data[pos:pos + 8])
        if btype != 0x004E4942 or pos + 8 + blen > len(data):
            raise GlbError("%s: second chunk is not a BIN chunk inside the file" % where)
        binary = data[pos + 8:pos + 8 + blen]
    return doc, binary


def validate(path, required_nodes=(), clips=(), textures_dir=None, label=None):
    """Checks one .glb file; returns a summary dict, raises GlbError naming the file (as
    label, default the path) and the place of the first fault."""
    where = label or path
    with open(path, "rb") as f:
        data = f.read()
    doc, binary = read_glb(data, where)
    if doc.get("asset", {}).get("version") != "2.0":
        raise GlbError("%s: asset.version is not \"2.0\"" % where)

    def lst(key):
        v = doc.get(key, [])
        if not isinstance(v, list):
            raise GlbError("%s: %s is not an array" % (where, key))
        return v

    def ref(key, i, what):
        if not isinstance(i, int) or not 0 <= i < len(lst(key)):
            raise GlbError("%s: %s refers to %s[%s], which does not exist" % (where, what, key, i))
        return lst(key)[i]

    buffers = lst("buffers")
    if len(buffers) != 1 or buffers[0].get("byteLength") is None or "uri" in buffers[0]:
        raise GlbError("%s: expected one buffer held in the BIN chunk" % where)
    if buffers[0]["byteLength"] > len(binary):
        raise GlbError("%s: buffer 0 says %d bytes, the BIN chunk holds %d" % (where, buffers[0]["byteLength"], len(binary)))
    for i, v in enumerate(lst("bufferViews")):
        ref("buffers", v.get("buffer"), "bufferViews[%d]" % i)
        if v.get("byteOffset", 0) + v["byteLength"] > buffers[0]["byteLength"]:
            raise GlbError("%s: bufferViews[%d] runs past the end of the buffer" % (where, i))

    def read_accessor(i, what):
        a = ref("accessors", i, what)
        v = ref("bufferViews", a.get("bufferView"), "accessors[%d]" % i)
        n = COMPONENTS.get(a.get("type"))
        size = SIZES.get(a.get("componentType"))
        if n is None or size is None:
            raise GlbError("%s: accessors[%d] has an unknown type or component type" % (where, i))
        stride = v.get("byteStride", n * size)
        start = v.get("byteOffset", 0) + a.get("byteOffset", 0)
        need = a.get("byteOffset", 0) + (a["count"] - 1) * stride + n * size if a["count"] else 0
        if need > v["byteLength"]:
            raise GlbError("%s: accessors[%d] (%d x %s) runs past its buffer view" % (where, i, a["count"], a["type"]))
        if start % size:
            raise GlbError("%s: accessors[%d] is not aligned to its component size" % (where, i))
        fmt = {FLOAT: "f", UINT16: "H", UINT32: "I", UINT8: "B", 5120: "b", 5122: "h"}[a["componentType"]]
        vals = []
        for k in range(a["count"]):
            vals.append(struct.unpack_from("<%d%s" % (n, fmt), binary, start + k * stride))
        if "min" in a or "max" in a:
            for c in range(n):
                col = [x[c] for x in vals]
                # readers compare the stored values with the bounds exactly
                if col and (min(col) != a["min"][c] or max(col) != a["max"][c]):
                    raise GlbError("%s: accessors[%d] min/max do not match its data" % (where, i))
        for x in vals:
            for c in x:
                if isinstance(c, float) and (math.isnan(c) or math.isinf(c)):
                    raise GlbError("%s: accessors[%d] holds NaN or infinity" % (where, i))
        return a, vals

    nodes = lst("nodes")
    names = {}
    parent = {}
    for i, nd in enumerate(nodes):
        nm = nd.get("name")
        if not nm:
            raise GlbError("%s: nodes[%d] has no name" % (where, i))
        if nm in names:
            raise GlbError("%s: node name \"%s\" is used twice (nodes %d and %d)" % (where, nm, names[nm], i))
        names[nm] = i
        for c in nd.get("children", []):
            ref("nodes", c, "nodes[%d].children" % i)
            if c in parent:
                raise GlbError("%s: nodes[%d] has two parents" % (where, c))
            parent[c] = i
        if "rotation" in nd:
            q = nd["rotation"]
            if abs(math.sqrt(sum(x * x for x in q)) - 1) > 1e-3:
                raise GlbError("%s: nodes[%d] (%s) rotation is not a unit quaternion" % (where, i, nm))
    scene = ref("scenes", doc.get("scene", 0), "scene")
    seen = set()
    stack = list(scene["nodes"])
    while stack:
        k = stack.pop()
        if k in seen:
            raise GlbError("%s: node graph has a cycle at nodes[%d]" % (where, k))
        seen.add(k)
        stack += nodes[k].get("children", [])
    if len(seen) != len(nodes):
        raise GlbError("%s: %d nodes are not reachable from the scene" % (where, len(nodes) - len(seen)))
    for n in required_nodes:
        if n not in names:
            raise GlbError("%s: has no node named \"%s\"" % (where, n))

    tris = 0
    vmin, vmax = [1e30] * 3, [-1e30] * 3
    skins = lst("skins")
    for i, sk in enumerate(skins):
        for j in sk.get("joints", []):
            ref("nodes", j, "skins[%d].joints" % i)
        if "inverseBindMatrices" in sk:
            a, ibm = read_accessor(sk["inverseBindMatrices"], "skins[%d].inverseBindMatrices" % i)
            if a["type"] != "MAT4" or a["count"] != len(sk["joints"]):
                raise GlbError("%s: skins[%d] has %d inverse bind matrices for %d joints" % (where, i, a["count"], len(sk["joints"])))
    for i, mesh in enumerate(lst("meshes")):
        skinned_by = [nodes[k] for k in range(len(nodes)) if nodes[k].get("mesh") == i and "skin" in nodes[k]]
        for pi, p in enumerate(mesh["primitives"]):
            what = "meshes[%d] (%s) primitive %d" % (i, mesh.get("name"), pi)
            attrs = p.get("attributes", {})
            if "POSITION" not in attrs:
                raise GlbError("%s: %s has no POSITION" % (where, what))
            pa, pos = read_accessor(attrs["POSITION"], what)
            if "min" not in pa or "max" not in pa:
                raise GlbError("%s: %s POSITION has no min/max" % (where, what))
            for c in range(3):
                vmin[c] = min(vmin[c], pa["min"][c])
                vmax[c] = max(vmax[c], pa["max"][c])
            for key, a_idx in attrs.items():
                a, vals = read_accessor(a_idx, what + " " + key)
                if a["count"] != pa["count"]:
                    raise GlbError("%s: %s %s has %d entries for %d positions" % (where, what, key, a["count"], pa["count"]))
                if key == "NORMAL":
                    for v in vals:
                        if abs(math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2) - 1) > 1e-3:
                            raise GlbError("%s: %s has a normal that is not unit length" % (where, what))
                if key == "WEIGHTS_0":
                    for v in vals:
                        if abs(sum(v) - 1) > 1e-3:
                            raise GlbError("%s: %s has weights that do not sum to 1" % (where, what))
                if key == "JOINTS_0":
                    if not skinned_by:
                        raise GlbError("%s: %s has joints but no node skins it" % (where, what))
                    nj = len(skins[skinned_by[0]["skin"]]["joints"])
                    if max(max(v) for v in vals) >= nj:
                        raise GlbError("%s: %s names a joint past the skin's %d" % (where, what, nj))
            if "indices" in p:
                ia, idx = read_accessor(p["indices"], what + " indices")
                flat = [x[0] for x in idx]
                if ia["count"] % 3:
                    raise GlbError("%s: %s index count %d is not a triangle list" % (where, what, ia["count"]))
                if flat and max(flat) >= pa["count"]:
                    raise GlbError("%s: %s index %d past its %d vertices" % (where, what, max(flat), pa["count"]))
                tris += ia["count"] // 3
            if "material" in p:
                ref("materials", p["material"], what)
    for i, nd in enumerate(nodes):
        if "mesh" in nd:
            ref("meshes", nd["mesh"], "nodes[%d]" % i)
        if "skin" in nd:
            ref("skins", nd["skin"], "nodes[%d]" % i)
    for i, t in enumerate(lst("textures")):
        img = ref("images", t.get("source"), "textures[%d]" % i)
        if "sampler" in t:
            ref("samplers", t["sampler"], "textures[%d]" % i)
        uri = img.get("uri", "")
        if textures_dir is not None:
            from png import read_header
            ipath = os.path.join(os.path.dirname(path), uri)
            if not os.path.isfile(ipath):
                raise GlbError("%s: image \"%s\" is missing" % (where, uri))
            with open(ipath, "rb") as f:
                try:
                    w, h, _ = read_header(f.read(32))
                except ValueError as e:
                    raise GlbError("%s: image \"%s\": %s" % (where, uri, e))
            if w & (w - 1) or h & (h - 1):
                raise GlbError("%s: image \"%s\" is %dx%d, not a power of two" % (where, uri, w, h))
    for i, m in enumerate(lst("materials")):
        pbr = m.get("pbrMetallicRoughness", {})
        for key in ("baseColorTexture",):
            if key in pbr:
                ref("textures", pbr[key]["index"], "materials[%d].%s" % (i, key))
        if "emissiveTexture" in m:
            ref("textures", m["emissiveTexture"]["index"], "materials[%d].emissiveTexture" % i)
    anim_names = []
    for i, an in enumerate(lst("animations")):
        anim_names.append(an.get("name"))
        for ci, ch in enumerate(an["channels"]):
            s = an["samplers"][ch["sampler"]]
            ref("nodes", ch["target"]["node"], "animations[%d].channels[%d]" % (i, ci))
            _, times = read_accessor(s["input"], "animations[%d] input" % i)
            oa, _ = read_accessor(s["output"], "animations[%d] output" % i)
            t = [x[0] for x in times]
            if any(b <= a for a, b in zip(t, t[1:])):
                raise GlbError("%s: animation \"%s\" has key times that do not rise" % (where, an.get("name")))
            if oa["count"] != len(t):
                raise GlbError("%s: animation \"%s\" has %d values for %d key times" % (where, an.get("name"), oa["count"], len(t)))
    for c in clips:
        if c not in anim_names:
            raise GlbError("%s: has no animation clip \"%s\"" % (where, c))
    return {"nodes": len(nodes), "triangles": tris, "bytes": len(data), "min": vmin, "max": vmax,
            "names": names, "doc": doc}
