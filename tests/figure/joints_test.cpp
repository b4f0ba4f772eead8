// Joint points, skirt plates and shoulder-plate fold, checked as plain numbers.
#include "joints.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const double kPi = 3.14159265358979;

// Each coordinate has its own EXPECT, so a wrong point reports every bad axis and the test goes
// on. The default tolerance leaves room for float rounding; one caller passes 1e-3 because its
// wanted numbers have three decimals.
void expectPoint(const Point& got, const Point& want, const char* what, double tol = 1e-5) {
    EXPECT_NEAR(got.x, want.x, tol) << what << ".x";
    EXPECT_NEAR(got.y, want.y, tol) << what << ".y";
    EXPECT_NEAR(got.z, want.z, tol) << what << ".z";
}

// One pose of one arm with its results written out. In each row tip is T + sword * b, so a changed
// sword length must change tip too: with T.z 0, b.z 1 and sword 1.7, tip.z is 1.7.
struct ArmCase {
    const char* name;
    int side;
    // Slots 0 and 2 swing the upper arm forward and sideways, slots 1 and 3 do the same for the
    // forearm. The angles are radians from hanging straight down, and the forearm's do not add to
    // the upper arm's: with only slot 0 at kHalfPi, W still lies 0.6 straight below E.
    float arm[4];
    float sword;
    Point S, E, W, T, b, tip;
};

// A float cannot hold half of pi exactly, so its cosine is about 4e-8 away from 0. The tolerance
// in expectPoint covers that in the rows with level limbs.
const float kHalfPi = static_cast<float>(kPi / 2);
const double kOut = 0.45 + 0.8 * std::sin(0.3); // elbow x at a sideways angle of 0.3
const double kIn = -0.45 + 0.8 * std::sin(0.3);
// The elbow rises as the arm swings out: 1 - 0.8 * 0.9553 is about 0.2357, against 0.2 at rest.
// Wrist and hand end sit 0.6 and 0.85 below it, because the forearm still hangs.
const double kDrop = 1 - 0.8 * std::cos(0.3);
// clang-format off
const ArmCase kArms[] = {
    {"der at rest", 1, {0, 0, 0, 0}, 1.7f,
     {0.5f, 1, 0}, {0.45f, 0.2f, 0}, {0.45f, -0.4f, 0}, {0.45f, -0.65f, 0}, {0, 0, 1},
     {0.45f, -0.65f, 1.7f}},
    {"izq at rest", -1, {0, 0, 0, 0}, 1.7f,
     {-0.5f, 1, 0}, {-0.45f, 0.2f, 0}, {-0.45f, -0.4f, 0}, {-0.45f, -0.65f, 0}, {0, 0, 1},
     {-0.45f, -0.65f, 1.7f}},
    {"izq at rest, long sword", -1, {0, 0, 0, 0}, 2,
     {-0.5f, 1, 0}, {-0.45f, 0.2f, 0}, {-0.45f, -0.4f, 0}, {-0.45f, -0.65f, 0}, {0, 0, 1},
     {-0.45f, -0.65f, 2}},
    // swung straight forward the elbow reaches only 0.6
    {"der swung forward", 1, {kHalfPi, 0, 0, 0}, 1.7f,
     {0.5f, 1, 0}, {0.45f, 1, 0.6f}, {0.45f, 0.4f, 0.6f}, {0.45f, 0.15f, 0.6f}, {0, 0, 1},
     {0.45f, 0.15f, 2.3f}},
    {"izq swung forward", -1, {kHalfPi, 0, 0, 0}, 1.7f,
     {-0.5f, 1, 0}, {-0.45f, 1, 0.6f}, {-0.45f, 0.4f, 0.6f}, {-0.45f, 0.15f, 0.6f}, {0, 0, 1},
     {-0.45f, 0.15f, 2.3f}},
    // a sideways angle moves both elbows toward +x: der outward, izq across the body
    {"der sideways", 1, {0, 0, 0.3f, 0}, 1.7f,
     {0.5f, 1, 0}, {float(kOut), float(kDrop), 0}, {float(kOut), float(kDrop - 0.6), 0},
     {float(kOut), float(kDrop - 0.85), 0}, {0, 0, 1}, {float(kOut), float(kDrop - 0.85), 1.7f}},
    {"izq sideways", -1, {0, 0, 0.3f, 0}, 1.7f,
     {-0.5f, 1, 0}, {float(kIn), float(kDrop), 0}, {float(kIn), float(kDrop - 0.6), 0},
     {float(kIn), float(kDrop - 0.85), 0}, {0, 0, 1}, {float(kIn), float(kDrop - 0.85), 1.7f}},
    // forearm horizontal and forward: the blade stands straight up
    {"der forearm level", 1, {0, kHalfPi, 0, 0}, 2,
     {0.5f, 1, 0}, {0.45f, 0.2f, 0}, {0.45f, 0.2f, 0.6f}, {0.45f, 0.2f, 0.85f}, {0, 1, 0},
     {0.45f, 2.2f, 0.85f}},
    // forearm sideways: wrist toward +x, the blade keeps the sideways part
    {"izq forearm sideways", -1, {0, 0, 0, kHalfPi}, 1.7f,
     {-0.5f, 1, 0}, {-0.45f, 0.2f, 0}, {0.15f, 0.2f, 0}, {0.4f, 0.2f, 0}, {1, 0, 0},
     {2.1f, 0.2f, 0}},
};
// clang-format on

TEST(ArmPoints, RestSwungSidewaysAndLevelArms) {
    for (const ArmCase& c : kArms) {
        SCOPED_TRACE(c.name);
        const ArmPoints p = armPoints(c.side, c.arm, c.sword);
        expectPoint(p.S, c.S, "S");
        expectPoint(p.E, c.E, "E");
        expectPoint(p.W, c.W, "W");
        expectPoint(p.T, c.T, "T");
        expectPoint(p.b, c.b, "b");
        expectPoint(p.tip, c.tip, "tip");
    }
}

TEST(ArmPoints, SegmentLengthsHoldForAnyPose) {
    // All four slots are non-zero and differ, so no term drops out through a sine of 0.
    const float arm[4] = {0.7f, -1.3f, 0.4f, 0.9f};
    const ArmPoints p = armPoints(1, arm, 2);
    auto dist = [](const Point& a, const Point& b) {
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    };
    // The upper arm is not measured, since its length changes with the pose: in kArms the elbow is
    // about 0.8 from the shoulder at rest but about 0.6 when swung forward.
    EXPECT_NEAR(dist(p.E, p.W), 0.6, 1e-6);
    EXPECT_NEAR(dist(p.W, p.T), 0.25, 1e-6);
    EXPECT_NEAR(dist(p.T, p.tip), 2, 1e-6);
    // the blade is square to the forearm
    const double d[3] = {p.T.x - p.W.x, p.T.y - p.W.y, p.T.z - p.W.z};
    // Only y and z enter the product, because the blade keeps the forearm's sideways part. In the
    // "izq forearm sideways" row d is (0.25, 0, 0) and b is (1, 0, 0), so an x term would add
    // 0.25.
    EXPECT_NEAR((d[1] * p.b.y + d[2] * p.b.z), 0, 1e-6);
}

struct LegCase {
    const char* name;
    int side;
    // Both angles are measured from straight down, so the shin's does not add to the thigh's: a
    // level thigh with shin 0 leaves the shin hanging.
    float thigh, shin;
    // K swings on a radius of 1 about height 0, not about H, which stays at y -0.1. The foot is
    // square to the shin, reaching 0.5 ahead of A and 0.1 behind it, with the heel 0.06 further
    // out.
    Point H, K, A, toe, heel;
};

const double kKneeY = -std::cos(0.5), kKneeZ = std::sin(0.5);
// The shin angle in this row is -0.4, so its sine is taken off z: the ankle lands at about y
// -1.7986, z 0.0900, from a knee at -0.8776, 0.4794.
const double kAnkleY = kKneeY - std::cos(0.4), kAnkleZ = kKneeZ - std::sin(0.4);
// clang-format off
const LegCase kLegs[] = {
    {"+x at rest", 1, 0, 0,
     {0.18f, -0.1f, 0}, {0.2f, -1, 0}, {0.2f, -2, 0}, {0.2f, -2, 0.5f}, {0.26f, -2, -0.1f}},
    {"-x at rest", -1, 0, 0,
     {-0.18f, -0.1f, 0}, {-0.2f, -1, 0}, {-0.2f, -2, 0}, {-0.2f, -2, 0.5f}, {-0.26f, -2, -0.1f}},
    // thigh and shin level and forward: the foot points straight up
    {"+x both level", 1, kHalfPi, kHalfPi,
     {0.18f, -0.1f, 0}, {0.2f, 0, 1}, {0.2f, 0, 2}, {0.2f, 0.5f, 2}, {0.26f, -0.1f, 2}},
    // level thigh, hanging shin: the foot points forward
    {"-x thigh level", -1, kHalfPi, 0,
     {-0.18f, -0.1f, 0}, {-0.2f, 0, 1}, {-0.2f, -1, 1}, {-0.2f, -1, 1.5f}, {-0.26f, -1, 0.9f}},
    // a knee bent backward: the shin pitched behind the thigh
    {"+x knee back", 1, 0.5f, -0.4f,
     {0.18f, -0.1f, 0}, {0.2f, float(kKneeY), float(kKneeZ)},
     {0.2f, float(kAnkleY), float(kAnkleZ)},
     {0.2f, float(kAnkleY - 0.5 * std::sin(0.4)), float(kAnkleZ + 0.5 * std::cos(0.4))},
     {0.26f, float(kAnkleY + 0.1 * std::sin(0.4)), float(kAnkleZ - 0.1 * std::cos(0.4))}},
};
// clang-format on

TEST(LegPoints, RestLevelAndBentLegs) {
    for (const LegCase& c : kLegs) {
        SCOPED_TRACE(c.name);
        const LegPoints p = legPoints(c.side, c.thigh, c.shin);
        expectPoint(p.H, c.H, "H");
        expectPoint(p.K, c.K, "K");
        expectPoint(p.A, c.A, "A");
        expectPoint(p.toe, c.toe, "toe");
        expectPoint(p.heel, c.heel, "heel");
    }
}

struct SkirtCase {
    const char* name;
    float legs[4];
    // The wanted m fits 0.4 times the sum of the squared thigh angles: 0.4 * 0.25 = 0.1 in the
    // second row, 0.4 * 0.18 = 0.072 in the next two.
    float k, m;
    // In each row the lower y is -0.6 + m / 2, and x moves by k in front but by -k at the back.
    // With k -0.075 and m 0.1, front corner 3 goes from x 0.12 to 0.045 and from y -0.6 to -0.55.
    Point frontLow[2]; // front plate corners 3 and 4
    Point backLow[2];  // back plate corners 3 and 4
};

// clang-format off
const SkirtCase kSkirts[] = {
    {"at rest", {0, 0, 0, 0}, 0, 0,
     {{0.12f, -0.6f, 0.3f}, {-0.12f, -0.6f, 0.3f}},
     {{-0.13f, -0.6f, -0.3f}, {0.13f, -0.6f, -0.3f}}},
    // the shin slots play no part
    {"+x thigh forward", {0.5f, 1.2f, 0, -0.7f}, -0.075f, 0.1f,
     {{0.045f, -0.55f, 0.4225f}, {-0.195f, -0.55f, 0.3775f}},
     {{-0.055f, -0.55f, -0.4225f}, {0.205f, -0.55f, -0.3775f}}},
    {"thighs level", {0.3f, 0, 0.3f, 0}, 0, 0.072f,
     {{0.12f, -0.564f, 0.372f}, {-0.12f, -0.564f, 0.372f}},
     {{-0.13f, -0.564f, -0.372f}, {0.13f, -0.564f, -0.372f}}},
    // a backward swing lifts as much as the same swing forward
    {"thighs back", {-0.3f, 0, -0.3f, 0}, 0, 0.072f,
     {{0.12f, -0.564f, 0.372f}, {-0.12f, -0.564f, 0.372f}},
     {{-0.13f, -0.564f, -0.372f}, {0.13f, -0.564f, -0.372f}}},
};
// clang-format on

TEST(Skirt, TermsAndLowerCorners) {
    for (const SkirtCase& c : kSkirts) {
        SCOPED_TRACE(c.name);
        const Skirt s = skirtTerms(c.legs);
        EXPECT_NEAR(s.k, c.k, 1e-6);
        EXPECT_NEAR(s.m, c.m, 1e-6);
        const Face front = skirtFront(s), back = skirtBack(s);
        // The normals are compared unscaled, so a plate that returned unit normals would fail in
        // the rows with a swing.
        expectPoint(front.n, {c.k, c.m, 1}, "front normal");
        expectPoint(back.n, {-c.k, c.m, -1}, "back normal");
        // the upper edges hang fixed from the waist
        expectPoint(front.c[0], {-0.11f, 0, 0.22f}, "front 1");
        expectPoint(front.c[1], {0.11f, 0, 0.22f}, "front 2");
        expectPoint(back.c[0], {0.12f, 0, -0.22f}, "back 1");
        expectPoint(back.c[1], {-0.12f, 0, -0.22f}, "back 2");
        expectPoint(front.c[2], c.frontLow[0], "front 3");
        expectPoint(front.c[3], c.frontLow[1], "front 4");
        expectPoint(back.c[2], c.backLow[0], "back 3");
        expectPoint(back.c[3], c.backLow[1], "back 4");
    }
}

struct LiftCase {
    const char* name;
    float swing;
    // The swing at which the fold begins differs by side: 0.6 is under der's threshold of about
    // 0.6978 but over izq's of about 0.5233, so the same swing folds only one of the plates.
    double from;
    int side;
    Point outer, inner; // front half's lower corners 3 and 4
};

// How far the lower edge moves toward z 0 at a swing of 0.6 on the izq side: 0.3 * sin(0.0767) is
// about 0.0230, which gives z 0.277. The inner corner rises by 4/3 of that, the outer by 0.85 of
// the inner's rise.
const double kFold = 0.3 * std::sin(0.6 - 0.5233333333333333);
const double kNudge = 0.3 * std::sin(0.7 - 0.6977777777777778);
// clang-format off
const LiftCase kLifts[] = {
    {"der below", 0.5f, kPlusXFoldFrom, 1, {1, 0.9f, 0.3f}, {0.3f, 0.9f, 0.3f}},
    {"der at 0.6, under its threshold", 0.6f, kPlusXFoldFrom, 1,
     {1, 0.9f, 0.3f}, {0.3f, 0.9f, 0.3f}},
    {"izq at 0.6, past its threshold", 0.6f, kMinusXFoldFrom, -1,
     {-1, float(0.9 + 0.85 * 4 / 3 * kFold), float(0.3 - kFold)},
     {-0.3f, float(0.9 + 4.0 / 3 * kFold), float(0.3 - kFold)}},
    {"der just past its threshold", 0.7f, kPlusXFoldFrom, 1,
     {1, float(0.9 + 0.85 * 4 / 3 * kNudge), float(0.3 - kNudge)},
     {0.3f, float(0.9 + 4.0 / 3 * kNudge), float(0.3 - kNudge)}},
    {"der fully folded", float(kPlusXFoldFrom + kPi / 2), kPlusXFoldFrom, 1,
     {1, 1.24f, 0}, {0.3f, 1.3f, 0}},
    {"izq fully folded", float(kMinusXFoldFrom + kPi / 2), kMinusXFoldFrom, -1,
     {-1, 1.24f, 0}, {-0.3f, 1.3f, 0}},
    {"der past a half turn", float(kPlusXFoldFrom + kPi), kPlusXFoldFrom, 1,
     {1, 0.9f, 0.3f}, {0.3f, 0.9f, 0.3f}},
    {"izq swung back", -1.2f, kMinusXFoldFrom, -1, {-1, 0.9f, 0.3f}, {-0.3f, 0.9f, 0.3f}},
};
// clang-format on

TEST(ShoulderPlates, FrontHalfFoldsPastItsThreshold) {
    for (const LiftCase& c : kLifts) {
        SCOPED_TRACE(c.name);
        const PlateLift l = plateLift(c.swing, c.from);
        // A negative lift would push the lower corners down and outward past their rest place. The
        // rows for a half turn and a backward swing therefore expect the rest corners.
        EXPECT_GE(l.a, 0);
        const Face f = plateFront(c.side, l);
        // The normal is the same in every row: it does not turn with the fold, even when the lower
        // edge has reached z 0.
        expectPoint(f.n, {0, 1, 0.5f}, "normal");
        expectPoint(f.c[0], {c.side * 0.3f, 1.1f, 0}, "ridge inner");
        expectPoint(f.c[1], {float(c.side), 1, 0}, "ridge outer");
        expectPoint(f.c[2], c.outer, "outer", 2e-5);
        expectPoint(f.c[3], c.inner, "inner", 2e-5);
    }
}

TEST(ShoulderPlates, ThresholdsAndRoundedValues) {
    const Face f = plateFront(-1, plateLift(0.6f, kMinusXFoldFrom));
    // These decimals are written without kFold, as a second check on its formula. The inner y is
    // about 0.93064, so 0.931 needs the wider tolerance.
    expectPoint(f.c[2], {-1, 0.926f, 0.277f}, "outer", 1e-3);
    expectPoint(f.c[3], {-0.3f, 0.931f, 0.277f}, "inner", 1e-3);
    // At the threshold itself the lift must be exactly 0, with no tolerance.
    const PlateLift none = plateLift(float(kPlusXFoldFrom), kPlusXFoldFrom);
    EXPECT_EQ(none.a, 0);
    // Negative zero compares equal to 0 and would pass EXPECT_GE, so the sign bit is tested
    // directly.
    EXPECT_FALSE(std::signbit(plateLift(-3, kPlusXFoldFrom).a));
}

TEST(ShoulderPlates, BackHalfIsFixed) {
    // plateBack takes no lift, so only the side can change its corners, and x alone is mirrored.
    for (int side : {1, -1}) {
        const Face f = plateBack(side);
        expectPoint(f.n, {0, 1, -0.5f}, "normal");
        expectPoint(f.c[0], {side * 0.3f, 1.1f, 0}, "1");
        expectPoint(f.c[1], {float(side), 1, 0}, "2");
        expectPoint(f.c[2], {float(side), 0.9f, -0.3f}, "3");
        expectPoint(f.c[3], {side * 0.3f, 0.9f, -0.3f}, "4");
    }
}

} // namespace
