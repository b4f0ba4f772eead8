// A motion as one record, and the one function that presses it: everything a press of a motion
// key does to the figure (the move along the heading, the generator's step of the shared phase,
// the wrap, the pose and the bob, the bounds rule), as plain values in and out. No GL and no
// scene state: the programs, kendo_gait, kendo_gltf and the tests all step the figure with it.
#pragma once
#include "gait.h"
#include "start.h"

// Where the figure may stand: 0 when (x, z) is inside, 1 when it is not (kendo_scene's
// invalido).
using Region = int (*)(double x, double z);

enum class Direction { Forward = 1, Backward = -1 };

// One motion of one program. A press moves the figure `distance` along its heading (against it
// when the motion goes backward), then steps the phase by `step` in the same direction and poses
// the figure with `gait` at the phase it reached; a press whose position leaves `bounds` is
// drawn, then taken back.
struct Motion {
    const char* name;      // walk, run, strike, ...: kendo_gait's and the glTF animation's name
    const GaitConst* gait; // the generator that poses the figure from the phase
    double step;           // phase units a press adds (or takes away, backward)
    bool wholePhase;       // kendo_poser: the phase is a whole number, stepped by whole units
    double distance;       // world units along the heading a press moves the figure
    Region bounds;         // null: the figure goes anywhere
    Direction direction = Direction::Forward;
};

// The motions the generators espad, espad2 and shomen_uchi step (motions.h); run and strike are
// null where the program has none.
struct ProgramMotions {
    const Motion* walk;
    const Motion* run;
    const Motion* strike;
};

// What a press reads and writes: the figure's place (SX, SZ; SY never changes), heading and bob,
// the pose records and the shared gait phase (a whole number in kendo_poser).
struct FigureState {
    float phase;
    float x, z, heading; // world units, radians
    float bob;           // SVY
    Pose pose;
    float posed; // the phase the pose was worked out at: after the step, before the wrap
};

// One press of m: the move along the heading (x, then z, each in double stored as a float), the
// step, the pose from the phase it reached, then the wrap. Every slot of the pose and the bob
// are rewritten, but for a generator that writes no arms, which leaves them as they were. This is
// the state the key's frame shows: the bounds are settle's.
FigureState press(FigureState s, const Motion& m);
// The state a press leaves for the next key once its frame is drawn: the position taken back to
// where it stood before the press when the press left the motion's bounds.
FigureState settle(FigureState shown, const FigureState& before, const Motion& m);

// A phase that a step carried out of the cycle starts it again at the other end: past 80 at 0,
// below 0 at 80. It is not reduced by 80, and a phase of exactly 80 or 0 is kept until the next
// step.
float wrapped(float phase);
// The phase one cycle of m starts from, where its wrap puts the phase: 0 forward, 80 backward.
float cycleStart(const Motion& m);
// The presses one cycle of m takes from cycleStart: every one up to and including the press that
// wraps the phase; a million for a step that never wraps it (the key-map test refuses such a
// motion).
int cycleCalls(const Motion& m);
// The same motion stepped on the spot: the space bar's walk, and the generators' own call.
constexpr Motion onTheSpot(Motion m) {
    m.distance = 0;
    return m;
}
