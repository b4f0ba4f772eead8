// Writing a whole pose into the three pose records.
#include "start.h"
#include "state.h"

void storePose(const Pose& p) {
    for (int i = 0; i < 4; ++i) {
        piernas[i] = p.piernas[i];
        der[i] = p.der[i];
        izq[i] = p.izq[i];
    }
}
