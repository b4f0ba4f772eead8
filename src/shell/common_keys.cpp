// The key actions every program has: the camera, the draw mode, the pose slots, the walk step in
// place and quitting.
#include "keys.h"
#include "state.h"

#include <cstdlib>

namespace {

float* slotOf(Slot s) {
    return s.record == Slot::Piernas ? &piernas[s.index] : &der[s.index];
}

// Every addition is made in double and stored as a float.
void add(float& v, double amount) {
    v = static_cast<float>(v + amount);
}

} // namespace

bool commonKey(const KeyRow& k, const Moves& m) {
    switch (k.action) {
    case Action::Orbit:
        add(r, k.amount);
        return true;
    case Action::Zoom:
        add(cerca, k.amount);
        return true;
    case Action::Quit:
        std::exit(0);
    case Action::Step:
        m.press(onTheSpot(*k.motion));
        return true;
    case Action::Pose:
        add(*slotOf(k.slot), k.amount);
        return true;
    case Action::Outline:
        wiref = -wiref;
        return true;
    default:
        return false;
    }
}

void clampCerca() {
    if (cerca < 0.75) cerca = 0.75f;
    if (cerca > 30) cerca = 30;
}
