# Run inside Blender (tools/gltf_blender.sh --render): imports one glTF file and renders its
# first frame through the file's camera with Eevee, W by H pixels, lit as three.js lights it: the
# lamps imported with the lighting mode "Non-Physical" (candela and lux taken as watts per
# steradian and per square metre: the default "Standard" divides them by 683 lumens a watt,
# which leaves the picture nearly black), casting no shadows (GL's lamps cast none), no world
# light, and the "Standard" view transform (three.js's picture is not tone mapped).
#   blender -b --factory-startup --python-expr ... -- FILE OUT.png W H
import sys

import numpy

# Debian 12's Blender 3.4 importer still asks for numpy.bool, which its numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy  # noqa: E402

path, out, width, height = sys.argv[sys.argv.index("--") + 1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=path, convert_lighting_mode="COMPAT")
scene = bpy.context.scene
cameras = [o for o in bpy.data.objects if o.type == "CAMERA"]
if not cameras:
    sys.exit(f"{path} has no camera")
scene.camera = cameras[0]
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
