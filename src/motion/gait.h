// Gait machinery shared by every step generator of every build: plain arithmetic, no GL and no
// scene state. Phases are in phase units (one cycle is 80); curves are in degrees; the pose it
// returns is in radians, as the pose records hold it.
#pragma once

#include <type_traits>

enum class ArmRule { None, Walk, Run, Strike };

// The numbers that make one generator of one build.
struct GaitConst {
    double advance;          // phase added per call
    double ease;             // easing factor f: e = phase + s * f * 20 / 3.14
    double bob;              // bob amplitude h: SVY = sin(e * 3.14 / 20) * h + h
    double a0, a20;          // knee bend at phases 0 and 80, and at phase 20
    double m;                // thigh swing amplitude
    bool stance;             // strike stance: w - m on the +x leg, w2 + m on the -x leg
    ArmRule arms;            // which arm formulas the generator writes
    double derLift, izqLift; // strike: upper-arm swing is L + these
};

// Everything one call computes from the phase it has just advanced to (before the wrap).
struct GaitPose {
    float s, e, svy;                  // easing sample, eased phase, bob
    float A, B;                       // bend and swing of the +x leg at e
    float A2, B2;                     // the same for the -x leg, half a cycle later
    float L;                          // strike sword lift (radians), 0 for other arm rules
    float piernas[4], der[4], izq[4]; // der and izq are meaningful unless arms is None
};

float bend(const GaitConst& g, float x);
float swing(const GaitConst& g, float x);
float swordLift(float e);
GaitPose gaitPose(const GaitConst& g, double phase);

// The advance of one step: a float phase is widened, advanced and stored back as a float; an
// integer phase (kendo_poser) is advanced by the integer step.
template <class Phase> Phase advancePhase(Phase phase, const GaitConst& g) {
    if constexpr (std::is_same_v<Phase, int>)
        return phase + static_cast<int>(g.advance);
    else
        return static_cast<float>(phase + g.advance);
}

// The wrap of the shared phase, applied after gaitPose: past the end of the cycle the phase
// restarts at 0 (it is not reduced by 80), so a phase of exactly 80 is kept until the next step.
template <class Phase> void wrapPhase(Phase& phase) {
    if (phase > 80) phase = 0;
}

// The calls one cycle takes from phase 0: every advance up to and including the one that carries
// the phase past 80, which wraps it back to 0. Phase is the program's: float, or int (kendo_poser).
template <class Phase> int cycleCalls(const GaitConst& g) {
    Phase phase = 0;
    int calls = 0;
    do {
        phase = advancePhase(phase, g);
        ++calls;
    } while (!(phase > 80));
    return calls;
}
inline int cycleCalls(const GaitConst& g, bool wholePhase) {
    return wholePhase ? cycleCalls<int>(g) : cycleCalls<float>(g);
}

// The generators of the three programs.
extern const GaitConst kWalk;        // kendo_scene and kendo_plain walk
extern const GaitConst kRun;         // kendo_scene run
extern const GaitConst kStrike;      // kendo_scene strike
extern const GaitConst kPlainRun;    // kendo_plain run
extern const GaitConst kPlainStrike; // kendo_plain strike
extern const GaitConst kPoserWalk;   // kendo_poser integer-phase walk

// Which constants each program's generators use: walk is espad, run espad2, strike shomen_uchi.
struct ProgramGaits {
    const GaitConst* walk;
    const GaitConst* run;    // null where the program has no run
    const GaitConst* strike; // null where the program has no strike
    bool wholePhase;         // an integer phase, no bob, the arms left as they are (kendo_poser)
};
extern const ProgramGaits kSceneGaits, kPlainGaits, kPoserGaits;
