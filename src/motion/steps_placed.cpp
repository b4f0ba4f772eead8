// One generator step of the programs with a float phase and a bob: advance, pose, wrap, store.
#include "placed.h"
#include "steps.h"

void stepPlaced(const GaitConst& g) {
    espad_int = advancePhase(espad_int, g);
    const GaitPose q = gaitPose(g, espad_int);
    wrapPhase(espad_int);
    SVY = q.svy;
    for (int i = 0; i < 4; ++i) {
        piernas[i] = q.piernas[i];
        der[i] = q.der[i];
        izq[i] = q.izq[i];
    }
}
