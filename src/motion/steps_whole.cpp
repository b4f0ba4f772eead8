// A press on kendo_poser's scene state: an integer phase and the pose records.
#include "poser.h"
#include "steps.h"

#include <algorithm>

FigureState wholeState() {
    FigureState s{static_cast<float>(espad_int), 0, 0, 0, 0, {}, 0};
    std::copy(piernas, piernas + 4, s.pose.piernas);
    std::copy(der, der + 4, s.pose.der);
    std::copy(izq, izq + 4, s.pose.izq);
    return s;
}

void storeWhole(const FigureState& s) {
    espad_int = static_cast<int>(s.phase);
    storePose(s.pose);
}

void pressWhole(const Motion& m) {
    storeWhole(press(wholeState(), m));
}
