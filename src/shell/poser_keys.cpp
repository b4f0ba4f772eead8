// kendo_poser's keyboard: posing keys for the +x leg and the sword arm, the walk on space.
#include "frame.h"
#include "shell.h"
#include "state.h"
#include "steps.h"

#include <cstdlib>

namespace {

// Each case only picks a slot and an amount; the single addition after the switch applies them.
// Unknown keys return before it, so slot is never null when it is dereferenced.
bool poseKey(unsigned char key) {
    float* slot = nullptr;
    double by = 0;
    switch (key) {
    case 'h':
        slot = &piernas[0], by = 0.2;
        break;
    case 'j':
        slot = &piernas[0], by = -0.2;
        break;
    case 'n':
        slot = &piernas[1], by = 0.2;
        break;
    case 'm':
        slot = &piernas[1], by = -0.2;
        break;
    case 'y':
        slot = &der[0], by = 0.1;
        break;
    case 'u':
        slot = &der[1], by = 0.1;
        break;
    default:
        return false;
    }
    *slot = static_cast<float>(*slot + by);
    return true;
}

} // namespace

void especial(unsigned char key, int, int) {
    if (key == 'q') std::exit(0);
    // No key belongs to both functions, so their order does not matter; "w" and the space bar get
    // through because both return false for them.
    if (!cameraKey(key) && !poseKey(key)) {
        if (key == 'w') wiref = -wiref;
        if (key == ' ') espad();
    }
    // Clamped before display, so the frame already shows the limited distance.
    clampCerca();
    display();
}
