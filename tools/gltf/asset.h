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

// What to write besides the program's figure and motions, from the command line.
struct AssetOptions {
    bool stage = true;    // the stage, its lights and the camera
    bool skin = false;    // one skinned mesh, not a node per piece
    double height = 0;    // metres the standing figure is tall; 0: the program's units
    bool floor = false;   // the floor at y = 0
    bool inPlace = false; // the root's travel over the ground left out of the animations
    std::string keys;     // the key script the first frame stands after
};

Document buildAsset(const Program& program, const AssetOptions& options);

} // namespace gltf_tool
