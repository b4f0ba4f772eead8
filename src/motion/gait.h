// Gait machinery shared by every step generator of every build: plain arithmetic, no GL and no
// scene state. Phases are in phase units (one cycle is 80); curves are in degrees; the pose it
// returns is in radians, as the pose records hold it.
#pragma once

enum class ArmRule { None, Walk, Run, Strike };

// The numbers that make one generator of one build: the pose as a function of the phase. How
// far a press steps the phase is its motion's (press.h).
struct GaitConst {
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

// The generators of the three programs.
extern const GaitConst kWalkGait;        // kendo_scene and kendo_plain walk
extern const GaitConst kRunGait;         // kendo_scene run
extern const GaitConst kStrikeGait;      // kendo_scene strike
extern const GaitConst kPlainRunGait;    // kendo_plain run
extern const GaitConst kPlainStrikeGait; // kendo_plain strike
extern const GaitConst kPoserWalkGait;   // kendo_poser integer-phase walk
