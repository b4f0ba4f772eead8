/*
 * Copies a fixed standing pose into the shared arrays piernas, der and izq, replacing all twelve
 * angles.
 */
#include "start_pose.h"
#include "state.h"

void storeStartPose() {
    const float legs[4] = {1.5f, -0.4f, 0.2f, -0.2f};
    const float right[4] = {-0.5f, 1.7f, 0.2f, -0.2f};
    const float left[4] = {0, 0, -0.2f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        piernas[i] = legs[i];
        der[i] = right[i];
        izq[i] = left[i];
    }
}
