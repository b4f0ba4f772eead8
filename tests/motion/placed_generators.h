// The generators of one float-phase program as test data; each test executable links one program.
#pragma once
#include "programs.h"
#include "tables.h"

#include <vector>

struct Generator {
    const char* name;
    void (*step)();
    const Motion* motion; // the program's own: its generator and its step
    const std::vector<PoseRow>* rows;
    const GaitConst* rowsOf; // the constants the rows were worked out for; the program's raise
                             // each upper arm by the difference of their lifts
    // der and izq slots that hold one value in every row; kUnlisted where the rows list them.
    double der[4], izq[4];
};

extern const Program& kProgram;
std::vector<Generator> buildGenerators();
