// Joint points, skirt terms and shoulder-plate fold: double arithmetic, rounded where stored.
#include "joints.h"
#include "prims.h"

#include <cmath>

namespace {

// The casts are the one place where these points lose precision, and braces would refuse a double
// for a float without them.
Point pt(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

} // namespace

ArmPoints armPoints(int side, const float arm[4], float swordLength) {
    // The arguments are floats, so std::sin and std::cos work in float and only the products after
    // them are double. Widening the angles first would change the last bits.
    const double s0 = std::sin(arm[0]), c0 = std::cos(arm[0]);
    const double s1 = std::sin(arm[1]), c1 = std::cos(arm[1]);
    const double s2 = std::sin(arm[2]), c2 = std::cos(arm[2]);
    const double s3 = std::sin(arm[3]), c3 = std::cos(arm[3]);
    // forearm direction d and blade direction b: b is d turned a quarter turn up about x
    const double dx = s3, dy = -c1 * c3, dz = s1 * c3;
    // A turn about x leaves the x component alone, so b keeps length 1 but is square to d only
    // when s3 is 0.
    const double bx = s3, by = s1 * c3, bz = c1 * c3;

    ArmPoints p;
    p.S = pt(side * 0.5, 1, 0);
    // the upper arm reaches 0.8 in x and y but only 0.6 in z
    p.E = pt(side * 0.45 + 0.8 * s2, 1 - 0.8 * c2 * c0, 0.6 * c2 * s0);
    // Each joint starts from the previous one as already rounded to float. With all angles 0 and
    // side 1, E is (0.45, 0.2, 0), W (0.45, -0.4, 0) and T (0.45, -0.65, 0), with the blade
    // pointing along +z.
    p.W = pt(p.E.x + 0.6 * dx, p.E.y + 0.6 * dy, p.E.z + 0.6 * dz);
    p.T = pt(p.W.x + 0.25 * dx, p.W.y + 0.25 * dy, p.W.z + 0.25 * dz);
    p.b = pt(bx, by, bz);
    p.tip = pt(p.T.x + swordLength * bx, p.T.y + swordLength * by, p.T.z + swordLength * bz);
    return p;
}

LegPoints legPoints(int side, float thigh, float shin) {
    const double sp = std::sin(thigh), cp = std::cos(thigh);
    const double sq = std::sin(shin), cq = std::cos(shin);

    LegPoints p;
    p.H = pt(side * 0.18, -0.1, 0);
    // the thigh has length 1
    p.K = pt(side * kThighPivotX, -cp, sp);
    // The shin's pitch is absolute, so the thigh's is not added. With both 0 and side 1, K is
    // (0.2, -1, 0), A (0.2, -2, 0) and the toe (0.2, -2, 0.5).
    p.A = pt(p.K.x, p.K.y - cq, p.K.z + sq);
    // toe direction (0, sin q, cos q); the heel spreads 0.06 outward
    p.toe = pt(p.A.x, p.A.y + 0.5 * sq, p.A.z + 0.5 * cq);
    p.heel = pt(side * 0.26, p.A.y - 0.1 * sq, p.A.z - 0.1 * cq);
    return p;
}

Skirt skirtTerms(const float legs[4]) {
    // Only the thighs count. The squares make m lift the skirt whichever way a leg swings: pitches
    // 0.5 and -0.5 give k = -0.15 and m = 0.2.
    const double p = legs[0], p2 = legs[2];
    return {static_cast<float>(0.15 * (p2 - p)), static_cast<float>(0.4 * (p * p + p2 * p2))};
}

Face skirtFront(Skirt s) {
    const double k = s.k, m = s.m;
    const double y = 0.5 * m - 0.6;
    // The upper edge is fixed and the lower one moves. The 0.3 k terms tilt it to stay square to
    // the normal's sideways lean: with k = -0.15 and m = 0.2 its corners lie at z = 0.545 and
    // 0.455.
    return {pt(k, m, 1),
            {pt(-0.11, 0, 0.22), pt(0.11, 0, 0.22), pt(0.12 + k, y, 0.3 + m - 0.3 * k),
             pt(-0.12 + k, y, 0.3 + m + 0.3 * k)}};
}

Face skirtBack(Skirt s) {
    const double k = s.k, m = s.m;
    // Here k enters negated, so the back's lower edge shifts opposite to the front's while both
    // rise alike.
    const double y = 0.5 * m - 0.6;
    return {pt(-k, m, -1),
            {pt(0.12, 0, -0.22), pt(-0.12, 0, -0.22), pt(-0.13 - k, y, -0.3 - m + 0.3 * k),
             pt(0.13 - k, y, -0.3 - m - 0.3 * k)}};
}

const Face kWaistPlates[6] = {
    {{0, -0.3f, 1},
     {{-0.11f, 0, 0.22f}, {0.11f, 0, 0.22f}, {0.125f, 0.2f, 0.27f}, {-0.125f, 0.2f, 0.27f}}},
    {{0, -0.3f, -1},
     {{-0.12f, 0, -0.22f}, {0.12f, 0, -0.22f}, {0.13f, 0.2f, -0.27f}, {-0.13f, 0.2f, -0.27f}}},
    {{1, -0.2f, 0},
     {{0.27f, 0, 0.12f}, {0.25f, 0, -0.12f}, {0.3f, 0.2f, -0.12f}, {0.3f, 0.2f, 0.12f}}},
    {{1, 0.2f, 0},
     {{0.27f, 0, 0.12f}, {0.25f, 0, -0.12f}, {0.3f, -0.2f, -0.15f}, {0.3f, -0.2f, 0.15f}}},
    {{-1, -0.2f, 0},
     {{-0.27f, 0, 0.12f}, {-0.25f, 0, -0.12f}, {-0.3f, 0.2f, -0.12f}, {-0.3f, 0.2f, 0.12f}}},
    {{-1, 0.2f, 0},
     {{-0.27f, 0, 0.12f}, {-0.25f, 0, -0.12f}, {-0.3f, -0.2f, -0.15f}, {-0.3f, -0.2f, 0.15f}}},
};

PlateLift plateLift(float swing, double liftFrom) {
    // The threshold is taken off in double before rounding. A swing of 1.0 on the +x side gives a
    // of about 0.302, u 0.089 and v 0.119.
    const float a = posit(static_cast<float>(swing - liftFrom));
    const double sa = std::sin(a);
    return {a, static_cast<float>(0.3 * sa), static_cast<float>(0.4 * sa)};
}

Face plateBack(int side) {
    return {pt(0, 1, -0.5),
            {pt(side * 0.3, 1.1, 0), pt(side * 1.0, 1, 0), pt(side * 1.0, 0.9, -0.3),
             pt(side * 0.3, 0.9, -0.3)}};
}

// The upper edge stays put, and the outer free corner rises only 0.85 of the inner one's v. With
// no lift the plate mirrors plateBack in z; the normal is the same at any lift.
Face plateFront(int side, PlateLift lift) {
    const double u = lift.u, v = lift.v;
    return {pt(0, 1, 0.5),
            {pt(side * 0.3, 1.1, 0), pt(side * 1.0, 1, 0), pt(side * 1.0, 0.9 + 0.85 * v, 0.3 - u),
             pt(side * 0.3, 0.9 + v, 0.3 - u)}};
}
