// One animation per motion: a key per press, for every node and morph weight that moves.
#pragma once
#include "asset_figure.h"
#include "motion.h"

#include <vector>

namespace gltf_tool {

// Whether any pose moves each node's translation or rotation away from the first frame's by
// more than float rounding; a node moved by none keeps its first frame's transform throughout.
struct Moving {
    std::vector<bool> translation, rotation;
};
Moving moving(const RigPose& rest, const std::vector<std::vector<RigPose>>& all);

// `inPlace`: the root's travel over the ground left out, and given per cycle in the extras.
void addAnimation(Builder& b, const Rig& rig, const Motion& m, const std::vector<RigPose>& keys,
                  const RigPose& rest, const Moving& mov, const FigureNodes& fig, bool inPlace);

} // namespace gltf_tool
