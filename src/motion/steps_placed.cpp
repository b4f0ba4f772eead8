// A press on the scene state of the programs with a float phase and a placed figure.
#include "placed.h"
#include "steps.h"

#include <algorithm>

FigureState placedState() {
    FigureState s{espad_int, SX, SZ, SANG, SVY, {}, espad_int};
    std::copy(piernas, piernas + 4, s.pose.piernas);
    std::copy(der, der + 4, s.pose.der);
    std::copy(izq, izq + 4, s.pose.izq);
    return s;
}

void storePlaced(const FigureState& s) {
    espad_int = s.phase;
    SX = s.x;
    SZ = s.z;
    SANG = s.heading;
    SVY = s.bob;
    storePose(s.pose);
}

void pressPlaced(const Motion& m) {
    storePlaced(press(placedState(), m));
}
