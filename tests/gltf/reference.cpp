// gltf_reference_<program> OUT: what the program draws after each press of its motions' keys,
// recorded in process (recorder.h): the program's state and keys, for the recorder.
#include "program.h"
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

void toStart() {
    espad_int = 0;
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

int main(int argc, char** argv) {
#if KENDO_PLACED
    const std::vector<ProgramUnderTest::Motion> motions = {
        {"walk", 'n'}, {"run", 'h'}, {"strike", 'j'}};
#else
    const std::vector<ProgramUnderTest::Motion> motions = {{"walk", ' '}};
#endif
    return recordReference(
        {KENDO_PROGRAM, runProgram, KENDO_BIN_DIR, motions, toStart, phase, place}, argc, argv);
}
