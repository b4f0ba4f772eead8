// Puts kendo_plain's state back where the program starts: initial values and the standing pose.
#pragma once
#include "placed.h"
#include "start_pose.h"

inline void startPlain() {
    r = 0.5f;
    cerca = 5;
    SX = SY = SZ = SANG = SVY = 0;
    wiref = 1;
    espad_int = 40;
    storeStartPose();
}
