// The swordsman in the asset: his rig's nodes with a mesh on each piece's node, or (skinned) the
// rig's nodes as one skin's joints under one mesh of a primitive per material.
#pragma once
#include "builder.h"
#include "rig.h"

#include <vector>

namespace gltf_tool {

struct FigureNodes {
    std::vector<int> node;  // the document's node of each rig node
    std::vector<int> roots; // the figure's nodes at the scene's top
    int skinned = -1;       // the skinned mesh's node; -1 where each piece has its own mesh
    // Per piece, where its morph weights start among the skinned mesh's.
    std::vector<std::size_t> firstWeight;
};

// A rig node's transform in the asset: translations scaled, the root's placed.
Rigid placedLocal(const Rig& rig, std::size_t node, const Rigid& local, const Placement& place);

FigureNodes addFigure(Builder& b, const Rig& rig, const RigPose& rest);
FigureNodes addSkinnedFigure(Builder& b, const Rig& rig, const RigPose& rest);

} // namespace gltf_tool
