// gltf_reference_<program> OUT: what the program draws after each press of its motions' keys,
// recorded in process (recorder.h): the program's state and keys, for the recorder.
#include "program.h"
#include "programs.h"
#include "recorder.h"
#include "state.h"
#if KENDO_PLACED
#include "placed.h"
#else
#include "poser.h"
#endif

namespace {

double phase() {
    return static_cast<double>(espad_int);
}

void toStart(double at) {
    espad_int = static_cast<decltype(espad_int)>(at);
#if KENDO_PLACED
    SX = SY = SZ = SANG = 0;
#endif
}

void place(double at[3]) {
#if KENDO_PLACED
    at[0] = SX, at[1] = SY, at[2] = SZ;
#else
    at[0] = at[1] = at[2] = 0;
#endif
}

} // namespace

// The motions as the program's records list them: each pressed by its key through one cycle.
int main(int argc, char** argv) {
    std::vector<ProgramUnderTest::Motion> motions;
    for (const KeyedMotion& k : motionsOf(*findProgram(KENDO_PROGRAM)))
        motions.push_back({k.motion.name, k.key, cycleStart(k.motion), cycleCalls(k.motion)});
    return recordReference(
        {KENDO_PROGRAM, runProgram, KENDO_BIN_DIR, motions, toStart, phase, place}, argc, argv);
}
