# Run inside Blender (tools/gltf_blender.sh --render): imports one glTF file and renders its
# first frame through the file's camera with Eevee, W by H pixels, lit as three.js lights it: the
# lamps imported with the lighting mode "Unitless" (candela and lux taken as watts per
# steradian and per square metre: the default "Standard" divides them by 683 lumens a watt,
# which leaves the picture nearly black), casting no shadows (GL's lamps cast none), no world
# light, and the "Standard" view transform (three.js's picture is not tone mapped). With MOTION
# and PRESS: that animation played to the time of that key press instead, seen from the figure's
# +x side.
#   blender -b --factory-startup --python-expr ... -- FILE OUT.png W H [MOTION PRESS]
import sys

import numpy

# Debian 12's Blender 3.4 importer still asks for numpy.bool, which its numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy  # noqa: E402

import json  # noqa: E402
import struct  # noqa: E402

from mathutils import Vector  # noqa: E402

args = sys.argv[sys.argv.index("--") + 1:]
path, out, width, height = args[:4]
motion, press = (args[4], int(args[5])) if len(args) == 6 else (None, 0)
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=path, convert_lighting_mode="COMPAT")
scene = bpy.context.scene
cameras = [o for o in bpy.data.objects if o.type == "CAMERA"]
if not cameras:
    sys.exit(f"{path} has no camera")
scene.camera = cameras[0]
if motion:
    # The clip's action on every object that has one, at the time of the press.
    with open(path, "rb") as f:
        data = f.read()
    doc = json.loads(data[20 : 20 + struct.unpack_from("<I", data, 12)[0]])
    clip = next(a for a in doc["animations"] if a["name"] == motion)
    at = (press - 1) / clip["extras"]["pressesPerSecond"] * scene.render.fps
    for o in bpy.data.objects:
        for ad in [o.animation_data] + ([o.data.shape_keys.animation_data]
                                         if o.type == "MESH" and o.data.shape_keys else []):
            if not ad:
                continue
            strips = [s for t in ad.nla_tracks if t.name == motion for s in t.strips]
            for t in ad.nla_tracks:
                t.mute = True
            if strips:
                ad.action = strips[0].action
    scene.frame_set(int(at), subframe=at - int(at))
    # From the figure's +x side, with a wide lens from near (the dojo's walls are close), at the
    # height of his middle.
    root = bpy.data.objects["swordsman"]
    low, high = Vector((1e9, 1e9, 1e9)), Vector((-1e9, -1e9, -1e9))
    for o in bpy.data.objects:
        if o.type == "MESH" and (o.parent == root or o.name.startswith("swordsman")):
            for c in o.bound_box:
                w = o.matrix_world @ Vector(c)
                low, high = Vector(map(min, low, w)), Vector(map(max, high, w))
    centre, tall = (low + high) / 2, high.z - low.z
    side = bpy.data.objects.new("side", bpy.data.cameras.new("side"))
    scene.collection.objects.link(side)
    side.data.lens = 24
    side.location = centre + Vector((1.3 * tall, 0, 0))
    side.rotation_euler = (3.14159265 / 2, 0, 3.14159265 / 2)
    scene.camera = side
for o in bpy.data.objects:
    if o.type == "LIGHT":
        o.data.use_shadow = False
scene.render.engine = "BLENDER_EEVEE"
scene.render.resolution_x, scene.render.resolution_y = int(width), int(height)
scene.render.resolution_percentage = 100
scene.view_settings.view_transform = "Standard"
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
print(f"blender: rendered {out}")
