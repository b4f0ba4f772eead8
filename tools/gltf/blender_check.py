# Run inside Blender (tools/gltf_blender.sh): imports each glTF file named after "--" with
# Blender's own importer, then checks that what Blender made of it is what the file says: one
# object per node (a skin's joints are the bones of one armature, and a skinned mesh's node stays
# an empty beside the mesh's own object), the file's animations by name, one action per animation
# on each animated object (an armature's, and the shape keys' where the mesh has morph weights),
# and in each of them as many keys on every animated curve as the animation has key times. Prints
# one line per file; exits 1 on a mismatch.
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
    """{track name: [keys of each curve]} of an ID's animation data, each track one action."""
    ad = data.animation_data if data else None
    if not ad:
        return {}
    out = {}
    for t in ad.nla_tracks:
        actions = {s.action for s in t.strips}
        if len(actions) != 1:
            return {t.name: None}
        out[t.name] = [len(c.keyframe_points) for a in actions for c in a.fcurves]
    return out


def check(path):
    doc = gltf_json(path)
    keys = {a["name"]: doc["accessors"][a["samplers"][0]["input"]]["count"]
            for a in doc.get("animations", [])}
    joints = {j for s in doc.get("skins", []) for j in s["joints"]}
    skinned = [n for n in doc["nodes"] if "skin" in n]
    # Animated Blender objects: each animated node that is no joint, each armature with an
    # animated joint, and each skinned mesh whose weights move (as its own object).
    targets = {c["target"]["node"] for a in doc.get("animations", []) for c in a["channels"]}
    animated = len(targets - joints) + len(doc.get("skins", [])) * bool(targets & joints)
    nodes = len(doc["nodes"]) - len(joints) + len(doc.get("skins", [])) + len(skinned)
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=path)
    problems = []
    objects = list(bpy.data.objects)
    if len(objects) != nodes:
        problems.append(f"{len(objects)} objects for {nodes} (nodes and armatures)")
    armatures = [o for o in objects if o.type == "ARMATURE"]
    if len(armatures) != len(doc.get("skins", [])):
        problems.append(f"{len(armatures)} armatures for {len(doc.get('skins', []))} skins")
    bones = sum(len(a.data.bones) for a in armatures)
    if bones != len(joints):
        problems.append(f"{bones} bones for {len(joints)} joints")
    moving, tracks, actions = 0, set(), 0
    for o in objects:
        found = [nla(o)]
        if o.type == "MESH" and o.data.shape_keys:
            found.append(nla(o.data.shape_keys))
        found = [f for f in found if f]
        moving += bool(found)
        for f in found:
            for name, counts in f.items():
                tracks.add(name)
                actions += 1
                if counts is None:
                    problems.append(f"{o.name}: {name} is not one action")
                elif name not in keys:
                    problems.append(f"{o.name}: an animation {name!r} the file does not have")
                elif any(n != keys[name] for n in counts):
                    problems.append(f"{o.name}: {name} has curves of {sorted(set(counts))} "
                                    f"keys, not {keys[name]}")
    if tracks != set(keys):
        problems.append(f"animations {sorted(tracks)}, not {sorted(keys)}")
    if moving != animated:
        problems.append(f"{moving} animated objects for {animated} animated nodes and armatures")
    summary = ", ".join(f"{n} {k} keys" for n, k in keys.items())
    rig = f"; {len(armatures)} armature of {bones} bones" if armatures else ""
    per = actions // max(1, len(keys))
    print(f"blender: {path}:")
    print(f"blender:   {len(objects)} objects for {len(doc['nodes'])} nodes, {moving} of them "
          f"animated{rig}")
    print(f"blender:   {per} actions per animation; {summary}")
    for p in problems:
        print(f"blender: {path}: {p}")
    return not problems


files = sys.argv[sys.argv.index("--") + 1:]
sys.exit(0 if all([check(f) for f in files]) else 1)
