// The program's motions, and the figure's poses as the program takes them: at start, after a key
// script, and after each press of a motion's key through one whole cycle. Plain values from the
// program's records (programs.h), its key actions (keys.h) and press (press.h), no scene state.
#pragma once
#include "keys.h"
#include "programs.h"

#include <string>
#include <vector>

namespace gltf_tool {

// One motion: a key that moves the figure `forward` along his heading (or not at all), then takes
// one step of a generator; `pressed` is its record as the key presses it (press.h).
struct Motion {
    std::string name; // walk, run, strike, ...
    ::Motion pressed;
    unsigned char key;
    double forward;
};
// The program's motions as its records list them (motionsOf, programs.h).
std::vector<Motion> motions(const Program& p);

// The pose records and the placement's inputs: position and heading (radians), bob.
struct FigurePose {
    float legs[4], right[4], left[4];
    float x, y, z, heading, bob;
};

FigurePose poseOf(const FigureState& s);

// The program's scene state in its first frame: its start record, its stored pose and, where its
// first frame shows one, a walk step on the spot.
SceneState startState(const Program& p);
// The state the program's window shows after the key script (key_script.h) from its first
// frame: the last key's frame. Throws std::invalid_argument for a name that is no key.
SceneState afterKeys(const Program& p, const std::string& script);

// The pose of the program's first frame, at the origin facing +z.
FigurePose startPose(const Program& p);

// From the start of a cycle (cycleStart) at the origin facing +z, with the arms of `from` where
// the motion leaves them alone: the pose after each press of m.key up to and including the press
// that wraps the phase, then the pose after the press after it (the first of the next cycle).
std::vector<FigurePose> cycle(const Motion& m, const FigurePose& from);

} // namespace gltf_tool
