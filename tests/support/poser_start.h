// kendo_poser in process: its state put back as it stood before main, then its own start-up.
#pragma once
#include "in_process.h"
#include "poser.h"

namespace program {

struct PoserState {
    float r, cerca, ratioxy, fov;
    int wiref, phase;
    Pose pose;
};

// Taken as the test starts, before any test code runs.
inline const PoserState kPoserBeforeMain = {r, cerca, ratioxy, fov, wiref, espad_int, pose()};

} // namespace program

// The program as it stands when its main loop begins: the standing pose stored, no step taken.
inline void startPoser() {
    const program::PoserState& b = program::kPoserBeforeMain;
    r = b.r, cerca = b.cerca, ratioxy = b.ratioxy, fov = b.fov, wiref = b.wiref;
    espad_int = b.phase;
    storePose(b.pose);
    program::runMain();
}
