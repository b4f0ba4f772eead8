// The generators of one float-phase build as test data; each test executable links one build.
#pragma once
#include "gait.h"
#include "tables.h"

#include <vector>

struct Generator {
    const char* name;
    void (*step)();
    const GaitConst* consts;
    const std::vector<PoseRow>* rows;
    double upperArmShift; // added to der[0] and izq[0] of every row
    // der and izq slots that hold one value in every row; kUnlisted where the rows list them.
    double der[4], izq[4];
    int cycleCalls;      // calls from phase 0 until the phase wraps
    int firstWrapFrom40; // the call that first wraps from the initial phase 40
};

std::vector<Generator> buildGenerators();
