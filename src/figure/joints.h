// Joint points and armour arithmetic of the swordsman: plain values in, plain structs out, no GL.
// Everything is in figure space (+y up, facing +z); angles are radians, each absolute in figure
// space. side is +1 for the der arm and the +x leg, -1 for the izq arm and the -x leg.
#pragma once
#include "state.h"

struct ArmPoints {
    Point S, E, W, T; // shoulder, elbow, wrist, hand end
    Point b;          // blade direction, unit length
    Point tip;        // sword tip, T + swordLength * b
};
// arm: upper-arm swing, forearm pitch, upper-arm sideways, forearm sideways.
ArmPoints armPoints(int side, const float arm[4], float swordLength);

struct LegPoints {
    Point H, K, A;   // hip point, knee, ankle
    Point toe, heel; // foot ends; the foot is rigid with the shin
};
// thigh and shin: pitches from straight down, positive forward. The thigh swings about
// (side * kThighPivotX, 0, 0), the shin about the knee, each in the plane x = K.x.
constexpr double kThighPivotX = 0.2;
LegPoints legPoints(int side, float thigh, float shin);

// A flat plate: the normal handed to NorM, then the corners in cuadri order.
struct Face {
    Point n;
    Point c[4];
};

// Skirt terms: k shifts the lower edges sideways, m lifts them; from the two thigh pitches.
struct Skirt {
    float k, m;
};
Skirt skirtTerms(const float legs[4]);
Face skirtFront(Skirt s);
Face skirtBack(Skirt s);

// The six fixed waist plates: front, back, then the +x side's upper and lower, then the -x side's.
extern const Face kWaistPlates[6];

// Swing past which each side's shoulder plate starts to fold: 40 degrees on the +x side, 30 on
// the -x side, with pi as 3.14.
constexpr double kPlusXFoldFrom = 0.6977777777777778;
constexpr double kMinusXFoldFrom = 0.5233333333333333;

// Fold of a shoulder plate's front half: lift angle a (zero up to the threshold), and from it
// the pull back u = 0.3 sin a and the rise v = 0.4 sin a of its free edge.
struct PlateLift {
    float a, u, v;
};
PlateLift plateLift(float swing, double liftFrom);
Face plateBack(int side);
Face plateFront(int side, PlateLift lift);
