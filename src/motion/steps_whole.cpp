// One generator step of kendo_poser: an integer phase, legs only; the arms keep what the keys
// gave them.
#include "poser.h"
#include "steps.h"

void stepWhole(const GaitConst& g) {
    espad_int = advancePhase(espad_int, g);
    const GaitPose q = gaitPose(g, espad_int);
    wrapPhase(espad_int);
    for (int i = 0; i < 4; ++i)
        piernas[i] = q.piernas[i];
}
