# Run inside Blender (tools/gltf_blender.sh): imports each glTF file named after "--" with
# Blender's own importer, then checks that what Blender made of it is what the file says: one
# object per node, the file's animations by name, and in each of them as many keys on every
# animated curve as the animation has key times. Prints one line per file; exits 1 on a mismatch.
import json
import struct
import sys

import numpy

# Debian 12's Blender 3.4 importer still asks for numpy.bool, which its numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy  # noqa: E402


def gltf_json(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] == b"glTF":
        (length,) = struct.unpack_from("<I", data, 12)
        return json.loads(data[20 : 20 + length])
    return json.loads(data)


def nla(data):
    """{track name: [keys of each curve]} of an ID's animation data."""
    ad = data.animation_data if data else None
    if not ad:
        return {}
    return {t.name: [len(c.keyframe_points) for s in t.strips for c in s.action.fcurves]
            for t in ad.nla_tracks}


def check(path):
    doc = gltf_json(path)
    keys = {a["name"]: doc["accessors"][a["samplers"][0]["input"]]["count"]
            for a in doc.get("animations", [])}
    animated = {c["target"]["node"] for a in doc.get("animations", []) for c in a["channels"]}
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=path)
    problems = []
    objects = list(bpy.data.objects)
    if len(objects) != len(doc["nodes"]):
        problems.append(f"{len(objects)} objects for {len(doc['nodes'])} nodes")
    moving, tracks = 0, set()
    for o in objects:
        found = nla(o)
        if o.type == "MESH" and o.data.shape_keys:
            for name, counts in nla(o.data.shape_keys).items():
                found.setdefault(name, []).extend(counts)
        moving += bool(found)
        for name, counts in found.items():
            tracks.add(name)
            if name not in keys:
                problems.append(f"{o.name}: an animation {name!r} the file does not have")
            elif any(n != keys[name] for n in counts):
                problems.append(f"{o.name}: {name} has curves of {sorted(set(counts))} keys, "
                                f"not {keys[name]}")
    if tracks != set(keys):
        problems.append(f"animations {sorted(tracks)}, not {sorted(keys)}")
    if moving != len(animated):
        problems.append(f"{moving} animated objects for {len(animated)} animated nodes")
    summary = ", ".join(f"{n} {k} keys" for n, k in keys.items())
    print(f"blender: {path}:")
    print(f"blender:   {len(objects)} objects for {len(doc['nodes'])} nodes, {moving} of them "
          f"animated; {summary}")
    for p in problems:
        print(f"blender: {path}: {p}")
    return not problems


files = sys.argv[sys.argv.index("--") + 1:]
sys.exit(0 if all([check(f) for f in files]) else 1)
