#!/usr/bin/env python3
"""Makes the game's 3D models and their textures: glTF 2.0 binary files in content/models/
and PNG textures in content/models/textures/.

    python3 tools/models/make_models.py                 writes every model and texture
    python3 tools/models/make_models.py --check         fails (exit 1) when a committed file
                                                        is stale, missing or left over, or a
                                                        model breaks its node contract
    python3 tools/models/make_models.py --preview DIR   also draws each model to DIR/NAME.png
                                                        and contact sheets DIR/sheetN.png
    python3 tools/models/make_models.py --validate FILE...
                                                        checks any .glb files (structure, bounds,
                                                        buffers, skins, clips, textures); exit 1
                                                        naming the file and the fault
    --only NAME[,NAME]  limits writing and previews to some models

The output is the same on every run and machine: geometry and noise come from code, not
from clocks or random state. Only the standard library is used. docs/models.md lists the
models and the node names the game binds to.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import glb  # noqa: E402
import palette  # noqa: E402
import png  # noqa: E402
from textures import TEXTURES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "content", "models")

BUS_NODES = ("body", "interior", "door_front", "door_rear", "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr",
             "headlights", "brakelights", "indicator_left", "indicator_right", "mirror_left", "mirror_right",
             "destination_sign", "steering_column", "steering_wheel", "driver_seat", "camera_driver",
             "entry_front", "entry_rear")
PERSON_NODES = ("hips", "spine", "head", "upperarm_l", "lowerarm_l", "upperarm_r", "lowerarm_r",
                "upperleg_l", "lowerleg_l", "upperleg_r", "lowerleg_r")


def all_models():
    """name -> (root Node, {"skins": [...], "animations": [...], "nodes": (...), "clips": (...),
    "view": (eye, target) or None})."""
    import bus
    import person
    import town
    out = {}
    for name, (root, extra) in bus.models().items():
        out[name] = (root, dict(extra, nodes=BUS_NODES))
    for name, (root, extra) in person.models().items():
        out[name] = (root, dict(extra, nodes=PERSON_NODES, clips=("walk", "idle")))
    out.update(town.models())
    return out


def build_files(only=None):
    """{relative path: bytes} of every output file."""
    files = {}
    models = all_models()
    from kit import MAT
    palette.assign(MAT)
    for name, (root, extra) in sorted(models.items()):
        if only and name not in only:
            continue
        files[name + ".glb"] = glb.write_glb(root, skins=extra.get("skins", ()), animations=extra.get("animations", ()))
    for name, fn in sorted(TEXTURES.items()):
        files["textures/%s.png" % name] = png.encode(fn())
    files["textures/palette.png"] = png.encode(palette.image())
    return files, models


def validate_all(models, only=None):
    problems = []
    summary = {}
    for name, (_, extra) in sorted(models.items()):
        if only and name not in only:
            continue
        try:
            summary[name] = glb.validate(os.path.join(OUT, name + ".glb"), extra.get("nodes", ()),
                                         extra.get("clips", ()), textures_dir=os.path.join(OUT, "textures"),
                                         label="content/models/%s.glb" % name)
        except glb.GlbError as e:
            problems.append(str(e))
    return problems, summary


def auto_view(tris):
    pts = [p for t in tris for p in t[:3]]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    c = [(lo[i] + hi[i]) / 2 for i in range(3)]
    size = max(hi[i] - lo[i] for i in range(3))
    d = size * 1.3 + 0.5
    return (c[0] + d * 0.62, c[1] + d * 0.42, c[2] + d * 0.78), tuple(c)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--preview", metavar="DIR")
    ap.add_argument("--only")
    ap.add_argument("--validate", nargs="+", metavar="FILE")
    args = ap.parse_args(argv)
    if args.validate:
        bad = 0
        for path in args.validate:
            try:
                s = glb.validate(path, textures_dir=os.path.dirname(path))
                print("%s: valid, %d nodes, %d triangles" % (path, s["nodes"], s["triangles"]))
            except (glb.GlbError, OSError) as e:
                print(e if isinstance(e, glb.GlbError) else "%s: %s" % (path, e.strerror), file=sys.stderr)
                bad += 1
        return 1 if bad else 0
    only = set(args.only.split(",")) if args.only else None

    files, models = build_files(only)
    if args.check:
        stale = []
        for rel, data in sorted(files.items()):
            path = os.path.join(OUT, rel)
            if not os.path.isfile(path):
                stale.append("missing: content/models/" + rel)
            else:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append("stale: content/models/" + rel)
        if not only:
            for dirpath, _, names in os.walk(OUT):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), OUT).replace(os.sep, "/")
                    if rel not in files:
                        stale.append("not made by this tool: content/models/" + rel)
        problems, _ = validate_all(models, only)
        for s in stale + problems:
            print(s, file=sys.stderr)
        if stale or problems:
            print("run: python3 tools/models/make_models.py", file=sys.stderr)
            return 1
        print("%d model files and textures are up to date and valid" % len(files))
        return 0

    os.makedirs(os.path.join(OUT, "textures"), exist_ok=True)
    for rel, data in sorted(files.items()):
        path = os.path.join(OUT, rel)
        old = None
        if os.path.isfile(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
    problems, summary = validate_all(models, only)
    total = 0
    for name, s in sorted(summary.items()):
        total += s["bytes"]
        print("%-22s %6d tris %5d nodes %8d bytes" % (name, s["triangles"], s["nodes"], s["bytes"]))
    tex = sum(len(d) for r, d in files.items() if r.startswith("textures/"))
    print("models %d bytes, textures %d bytes" % (total, tex))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1

    if args.preview:
        import preview
        os.makedirs(args.preview, exist_ok=True)
        images, labels = [], []
        for name, s in sorted(summary.items()):
            extra = models[name][1]
            views = extra.get("views") or [None]
            for k, v in enumerate(views):
                opts = v[2] if v and len(v) > 2 else {}
                tris = preview.triangles(os.path.join(OUT, name + ".glb"), clip=opts.get("clip"),
                                         time=opts.get("time", 0.0), hide=opts.get("hide", ()), turn=opts.get("turn"))
                eye, target = v[:2] if v else auto_view(tris)
                suffix = "" if k == 0 else "_%d" % k
                img = preview.render(tris, os.path.join(args.preview, name + suffix + ".png"), eye, target,
                                     night=opts.get("night", False), fov=opts.get("fov", 50.0))
                images.append(img)
                labels.append(name + suffix)
        for page in range(0, len(images), 16):
            preview.contact_sheet(images[page:page + 16], os.path.join(args.preview, "sheet%d.png" % (page // 16)),
                                  labels=labels[page:page + 16])
    return 0


if __name__ == "__main__":
    sys.exit(main())
