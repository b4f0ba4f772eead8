// kendo_plain in process: its state put back as it stood before main, then its own start-up.
#pragma once
#include "in_process.h"
#include "placed.h"

namespace program {

struct PlainState {
    float r, cerca, ratioxy, fov;
    int wiref;
    float phase, SX, SY, SZ, SANG, SVY;
    Pose pose;
};

// Taken as the test starts, before any test code runs.
inline const PlainState kPlainBeforeMain = {r,  cerca, ratioxy, fov,  wiref, espad_int,
                                            SX, SY,    SZ,      SANG, SVY,   pose()};

} // namespace program

// The program as it stands when its main loop begins: the standing pose stored, no step taken.
inline void startPlain() {
    const program::PlainState& b = program::kPlainBeforeMain;
    r = b.r, cerca = b.cerca, ratioxy = b.ratioxy, fov = b.fov, wiref = b.wiref;
    espad_int = b.phase, SX = b.SX, SY = b.SY, SZ = b.SZ, SANG = b.SANG, SVY = b.SVY;
    storePose(b.pose);
    program::runMain();
}
