// The gait machinery: eased phase, bob, the two joint curves, hip correction and arm formulas.
// Every stored quantity is a float; the arithmetic between two stores is done in double, so each
// float is widened before it enters an expression.
#include "gait.h"

#include <cmath>

namespace {

float f32(double v) {
    return static_cast<float>(v);
}

void setArms(GaitPose& q, const float (&der)[4], const float (&izq)[4]) {
    for (int i = 0; i < 4; ++i) {
        q.der[i] = der[i];
        q.izq[i] = izq[i];
    }
}

// Thigh angle of one leg, degrees: the swing moved forward as the knee bends.
float hipCorrected(float bendDeg, float swingDeg) {
    const double A = bendDeg, B = swingDeg;
    const double b = B * 3.1416 / 180;
    const double k = f32(std::cos(b));
    return f32(B - A * k * k / (5 - std::sin(b) * (k + k)));
}

void walkArms(GaitPose& q) {
    const double B = q.B, B2 = q.B2;
    setArms(q, {f32(B2 / 2000 + 0.6), 1.05f, 0, -0.67f}, {f32(B / 1000 + 0.75), 1.25f, 0, 0.6f});
}

void runArms(GaitPose& q) {
    const double B = q.B, B2 = q.B2;
    setArms(q, {f32(B2 / 60 + 0.1), f32(B2 / 40 + 1.45), 0, 0},
            {f32(B / 100 + 0.35), f32(B / 110 + 1.35), 0, 0});
}

void strikeArms(const GaitConst& g, GaitPose& q) {
    q.L = swordLift(q.e);
    const double L = q.L;
    setArms(q, {f32(L + g.derLift), f32(L * 1.5 + 1.05), 0, -0.67f},
            {f32(L + g.izqLift), f32(L * 1.5 + 1.25), 0, 0.6f});
}

} // namespace

// The segments overlap at their ends; a later test replaces the earlier result.
float bend(const GaitConst& g, float phase) {
    const double x = phase;
    double v = 0;
    if (x < 21) v = g.a0 + (g.a20 - g.a0) * x / 20;
    if (x > 20 && x < 41) v = g.a20 - (x - 20) * g.a20 / 20;
    if (x > 40) v = (x - 40) * g.a0 / 40;
    return f32(v);
}

float swing(const GaitConst& g, float phase) {
    const double x = phase;
    double v = 0;
    if (x < 21) v = x * g.m / 20 - g.m;
    if (x > 20 && x < 41) v = (x - 20) * g.m / 20;
    if (x > 40) v = g.m - (x - 40) * g.m / 20;
    return f32(v);
}

// Radians. The falling line takes over from just above e = 44, so the lift peaks there.
float swordLift(float eased) {
    const double e = eased;
    double L = 0;
    if (e < 45) L = e * 3.14 / 60 * 0.8;
    if (e > 44) L = (2.355 - (e - 45) * 3.14 / 45) * 0.8;
    return f32(L);
}

GaitPose gaitPose(const GaitConst& g, double phase) {
    GaitPose q{};
    q.s = f32(std::sin(phase * 3.14 / 20 - 3.1416));
    q.e = f32(phase + double(q.s) * g.ease * 20 / 3.14);
    const double e = q.e;
    q.svy = f32(std::sin(e * 3.14 / 20) * g.bob + g.bob);

    q.A = bend(g, q.e);
    q.B = swing(g, q.e);
    float w = hipCorrected(q.A, q.B);

    // The second leg runs half a cycle behind, always within [0, 80).
    float p = f32(e - 40);
    if (p < 0) p = f32(double(p) + 80);
    q.A2 = bend(g, p);
    q.B2 = swing(g, p);
    float w2 = hipCorrected(q.A2, q.B2);

    if (g.stance) {
        w = f32(double(w) - g.m);
        w2 = f32(double(w2) + g.m);
    }
    q.piernas[0] = f32(double(w) * 3.14 / 180);
    q.piernas[1] = f32((double(w) + q.A) * 3.14 / 180);
    q.piernas[2] = f32(double(w2) * 3.14 / 180);
    q.piernas[3] = f32((double(w2) + q.A2) * 3.14 / 180);

    switch (g.arms) {
    case ArmRule::None:
        break;
    case ArmRule::Walk:
        walkArms(q);
        break;
    case ArmRule::Run:
        runArms(q);
        break;
    case ArmRule::Strike:
        strikeArms(g, q);
        break;
    }
    return q;
}
