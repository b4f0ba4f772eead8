// Writing a whole pose into the three pose records, and the shared globals' start.
#include "start.h"
#include "state.h"

void storePose(const Pose& p) {
    for (int i = 0; i < 4; ++i) {
        piernas[i] = p.piernas[i];
        der[i] = p.der[i];
        izq[i] = p.izq[i];
    }
}

void startShared(const Start& s) {
    r = s.r;
    cerca = s.cerca;
    ratioxy = s.ratioxy;
    fov = s.fov;
    wiref = s.wiref;
    storePose(Pose{});
}
