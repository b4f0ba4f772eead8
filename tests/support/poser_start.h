// Puts kendo_poser's state back where the program starts: initial values and the standing pose.
#pragma once
#include "poser.h"
#include "start_pose.h"

inline void startPoser() {
    r = 0.5f;
    cerca = 5;
    wiref = 1;
    espad_int = 0;
    storeStartPose();
}
