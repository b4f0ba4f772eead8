// The asset's stage, lamps and camera, placed as the builder's placement says.
#pragma once
#include "builder.h"
#include "motion.h"

#include <vector>

namespace gltf_tool {

// The stage's surfaces (with their images) under one node; returns it.
int addStage(Builder& b, const Program& p);
// The program's lamps, each a node at the scene's top; none for a program that sets none.
std::vector<int> addLamps(Builder& b, const Program& p);

// What the camera follows: the figure's place and the camera's angle and distance.
struct CameraState {
    float r, cerca;
};
// The camera as the program's frame shows it with the figure at `f`; kendo_plain's and
// kendo_poser's light hangs from it.
int addCamera(Builder& b, const Program& p, const FigurePose& f, const CameraState& c);

// The height of the floor the figure walks on, in the program's world: the highest upward
// facing level surface under the figure's start, or where the room has none, the lowest of its
// walls.
double floorHeight(const Program& p);

} // namespace gltf_tool
