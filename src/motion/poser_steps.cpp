// kendo_poser's walk: an integer phase, legs only; the arms keep whatever the keys gave them.
#include "poser.h"
#include "steps.h"

void espad() {
    espad_int = advancePhase(espad_int, kPoserWalk);
    const GaitPose q = gaitPose(kPoserWalk, espad_int);
    wrapPhase(espad_int);
    for (int i = 0; i < 4; ++i)
        piernas[i] = q.piernas[i];
}
