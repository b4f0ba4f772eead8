// One program's glTF asset: the swordsman's node tree with his meshes, materials and one
// animation per motion, and, unless left out, the stage with its images, lights and the camera
// of the program's first frame. Everything in the program's world: y up, its units, the figure
// facing +z at the origin.
#pragma once
#include "document.h"
#include "programs.h"

namespace gltf_tool {

// A held key repeats as X repeats it (kHeldKey): one key per press.
constexpr double kPressesPerSecond = kHeldKey.perSecond;

Document buildAsset(const Program& program, bool withStage);

} // namespace gltf_tool
