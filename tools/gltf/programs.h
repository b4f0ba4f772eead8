// What the asset needs of each program, each fact the program's own record: its figure style,
// motions and their keys, start values and first frame, stage, lights, projection and camera.
#pragma once
#include "camera.h"
#include "gait.h"
#include "keys.h"
#include "scenery.h"
#include "start.h"
#include "style.h"
#include "window.h"

#include <string>
#include <vector>

namespace gltf_tool {

struct ProgramAsset {
    const char* name;
    const FigureStyle* style;
    const ProgramGaits* gaits;
    const KeyMap* keys;
    const Start* start;
    const Pose* startPose; // the pose records before the first frame; null: all zero
    FirstFrame first;
    bool placed;      // drawn at SX, SY + SVY + lift, SZ turned to SANG; else at the origin
    const Room* room; // null: kendo_scene's dojo, garden and gate under kSceneLights
    Projection projection;
    const ChaseCamera* chase;   // the camera that follows the figure, or
    const CircleCamera* circle; // the one that circles the origin
};

// kendo_scene, kendo_plain, kendo_poser; null for any other name.
const ProgramAsset* findProgram(const std::string& name);
extern const ProgramAsset kProgramAssets[3];

// One motion: a key that moves the figure `forward` along his heading (or not at all), then takes
// one step of a generator.
struct Motion {
    std::string name; // walk, run or strike
    const GaitConst* gait;
    unsigned char key;
    double forward;
};
// The program's motions in the order walk, run, strike: the walk is the key that walks a step
// forward where the program has one, else the step on the spot.
std::vector<Motion> motions(const ProgramAsset& p);

} // namespace gltf_tool
