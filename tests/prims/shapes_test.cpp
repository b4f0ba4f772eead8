// The shape arithmetic from plain values, with no GL linked: frames, rings, corners, closed ends.
#include "shapes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

using namespace shapes;

namespace {

const Point kO{0, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1}, kOne{1, 1, 1}, kSlant{0.3f, -1.2f, 0.7f};
const Point kTilt{0.2f, 0.9f, -0.4f}; // a reference direction neither across nor along kSlant-kOne
const double kTwoPi = 2 * std::acos(-1.0);

double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(const Vec& v) {
    return std::sqrt(dot(v, v));
}
bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
void expectNear(const Vec& got, const Vec& want, double tol = 5e-5) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}
// Angle of v from x0 (angle 0) towards x90, in [0, 2 pi).
double angleIn(const Vec& v, const Vec& x0, const Vec& x90) {
    const double a = std::atan2(dot(v, x90), dot(v, x0));
    return a < 0 ? a + kTwoPi : a;
}
double angleOf(const Angle& a) {
    return angleIn({a.cos, a.sin, 0}, {1, 0, 0}, {0, 1, 0});
}
// How far apart two angles are around the circle.
double apart(double a, double b) {
    return std::fabs(std::remainder(a - b, kTwoPi));
}
// A corner's vertex is its ring centre plus the offset it hands to NorM as normal.
void expectOffsetFrom(const Corner& k, const Vec& centre) {
    expectNear(toVec(k.vertex), centre + toVec(k.normal), 1e-6);
}

static_assert(std::extent<decltype(Body::bands)>::value == 4, "four bands per swept body");
static_assert(std::extent<decltype(Band::corners)>::value == 24, "24 corners per band");

TEST(shapes_frames, BodyFrameIsAUnitPairAcrossTheAxis) {
    const struct {
        const char* what;
        Point d;
        bool exact; // u and w below are the frame
        Vec u, w;
    } cases[] = {
        {"axis y", {0, 1, 0}, true, {0.70711, 0, -0.70711}, {-0.70711, 0, -0.70711}},
        {"equal components take h = x",
         {1, 1, 1},
         true,
         {0, 0.70711, -0.70711},
         {-0.81650, 0.40825, 0.40825}},
        {"equal negative components",
         {-2, -2, -2},
         true,
         {0, -0.70711, 0.70711},
         {-0.81650, 0.40825, 0.40825}},
        {"slanted", {0.7f, 2.2f, 0.3f}, false, {}, {}},
        {"nearly equal components keep h = (1, 1, 1)", {1, 1, 1.0001f}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BodyFrame f = bodyFrame(c.d);
        const Vec d = toVec(c.d);
        EXPECT_NEAR(length(f.u), 1, 1e-7);
        EXPECT_NEAR(length(f.w), 1, 1e-7);
        EXPECT_NEAR(dot(f.u, d), 0, 1e-7);
        EXPECT_NEAR(dot(f.w, d), 0, 1e-7);
        EXPECT_NEAR(dot(f.u, f.w), 0, 1e-7);
        if (c.exact) {
            expectNear(f.u, c.u);
            expectNear(f.w, c.w);
        }
    }
    const BodyFrame zero = bodyFrame(kO);
    EXPECT_EQ(length(zero.u) + length(zero.w), 0);
}

// The frame vectors and ring centres keep x and y in double precision and round z to single, as
// the programs have always drawn them.
TEST(shapes_frames, FramesAndCentresRoundZAlone) {
    const auto expectXYDoubleZSingle = [](const char* what, const Vec& v) {
        SCOPED_TRACE(what);
        EXPECT_NE(static_cast<float>(v.x), v.x);
        EXPECT_NE(static_cast<float>(v.y), v.y);
        EXPECT_EQ(static_cast<float>(v.z), v.z);
    };
    const BodyFrame b = bodyFrame({0.7f, 2.2f, 0.3f});
    expectXYDoubleZSingle("u", b.u);
    expectXYDoubleZSingle("w", b.w);
    const TubeFrame t = tubeFrame(kSlant, kOne, kTilt);
    expectXYDoubleZSingle("e1", t.e1);
    expectXYDoubleZSingle("e2", t.e2);
    expectXYDoubleZSingle("ring centre", ringCentre(kSlant, kOne, 0.7, 0.15, 1));
}

TEST(shapes_frames, TubeFrameFacesThePartOfUAcrossTheAxis) {
    const struct {
        const char* what;
        Point a, b, u;
        Vec e1, e2;
    } cases[] = {
        {"U across the axis", kO, kY, kZ, {1, 0, 0}, {0, 0, 1}},
        {"U slanting along the axis", kO, kY, {0, 1, 1}, {1, 0, 0}, {0, 0, 1}},
        {"U reversed", kO, kY, {0, 0, -1}, {-1, 0, 0}, {0, 0, -1}},
        {"axis reversed", kY, kO, kZ, {-1, 0, 0}, {0, 0, 1}},
        {"off the origin, long U", {2, 3, 4}, {2, 3, 6}, {0, 5, 0}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TubeFrame f = tubeFrame(c.a, c.b, c.u);
        expectNear(f.e1, c.e1, 1e-7);
        expectNear(f.e2, c.e2, 1e-7);
    }
    // A slanted tube: both unit, across the axis and each other, e2 toward U, e1 across U.
    const TubeFrame f = tubeFrame(kSlant, kOne, kTilt);
    const Vec d = toVec(kOne) - toVec(kSlant);
    EXPECT_NEAR(length(f.e1), 1, 1e-7);
    EXPECT_NEAR(length(f.e2), 1, 1e-7);
    EXPECT_NEAR(dot(f.e1, d), 0, 1e-6);
    EXPECT_NEAR(dot(f.e2, d), 0, 1e-6);
    EXPECT_NEAR(dot(f.e1, f.e2), 0, 1e-7);
    EXPECT_NEAR(dot(f.e1, toVec(kTilt)), 0, 1e-6);
    EXPECT_GT(dot(f.e2, toVec(kTilt)), 0);

    const TubeFrame along = tubeFrame(kO, kY, {0, -3, 0});
    EXPECT_EQ(length(along.e1) + length(along.e2), 0);
}

TEST(shapes_rings, RadiusFollowsThePowerOfTheSine) {
    const struct {
        double R, p;
        int ring; // at t = ring / 4
        double want, tol;
    } cases[] = {
        {1, 1, 0, 0, 0},
        {1, 1, 1, 0.70709, 5e-6},
        {1, 1, 2, 1, 5e-9},
        {1, 1, 3, 0.70716, 5e-6}, // 3.1415 is short of pi: the profile leans to the A end
        {1, 1, 4, 9.2654e-5, 5e-9},
        {0.5, 0.02, 4, 0.5 * 0.8305, 5e-5}, // a small exponent leaves the A end wide open
        {0.2, 1.8, 2, 0.2, 5e-9},
        {0.05, 30, 4, 0, 1e-100},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ringRadius(c.R, c.p, c.ring), c.want, c.tol)
            << "R " << c.R << " p " << c.p << " ring " << c.ring;
}

TEST(shapes_rings, CentresReachTheOvershootBeyondEachEnd) {
    const double crowded[5] = {1.1, 1.025, 0.8, 0.425, -0.1}; // q = 2, k = 0.2, B end first
    for (int i = 0; i <= 4; ++i)
        expectNear(ringCentre(kO, kY, 2, 0.2, i), {0, crowded[i], 0}, 5e-7);
    const Point a{1, 2, 3}, b{-1, 0, 5};
    expectNear(ringCentre(a, b, 1, 0, 0), toVec(b), 0);
    expectNear(ringCentre(a, b, 1, 0, 4), toVec(a), 0);
    expectNear(ringCentre(a, b, 1, 0, 2), {0, 1, 4}, 0);
}

TEST(shapes_sides, SixSidesOneStepApartJustClosingTheTurn) {
    const SideAngles& s = sideAngles();
    for (int j = 0; j < kSides; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(angleOf(s.nearEdge[j]), j * 1.0472, 1e-6);
        if (j < kSides - 1) {
            EXPECT_NEAR(angleOf(s.farEdge[j]), (j + 1) * 1.0472, 1e-6);
        }
    }
    // The last far edge overlaps the first near edge by about 1.5e-5 radians.
    EXPECT_NEAR(angleOf(s.farEdge[kSides - 1]), 6.2832 - kTwoPi, 1e-6);
    EXPECT_GT(angleOf(s.farEdge[kSides - 1]), 0);
}

TEST(shapes_corner, AnEndClosedToAPointBorrowsTheOtherEndsOffset) {
    const Vec centre{1, 2, 3}, radial{0, 0, 1}, zero{0, 0, 0};
    const Vec offset{0.5, 0, 0}, other{0, 0.25, 0}, belowSingle{1e-50, 0, -1e-46};
    const struct {
        const char* what;
        Vec offset, other;
        Point normal;
    } cases[] = {
        {"open end keeps its offset", offset, other, {0.5f, 0, 0}},
        {"open end beside a closed one", offset, zero, {0.5f, 0, 0}},
        {"closed end borrows", zero, other, {0, 0.25f, 0}},
        {"zero in single precision is closed", belowSingle, other, {0, 0.25f, 0}},
        {"both closed take the radial direction", zero, zero, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Corner k = corner(centre, c.offset, c.other, radial);
        EXPECT_EQ(k.normal.x, c.normal.x);
        EXPECT_EQ(k.normal.y, c.normal.y);
        EXPECT_EQ(k.normal.z, c.normal.z);
        const Point v = toPoint(centre + c.offset);
        EXPECT_EQ(k.vertex.x, v.x);
        EXPECT_EQ(k.vertex.y, v.y);
        EXPECT_EQ(k.vertex.z, v.z);
    }
}

struct BodyCase {
    const char* what;
    Point a, b;
    float R, p, q, k;
};

// Every corner of a swept body lies on its ring: at the ring's centre plus its radius across the
// axis toward its side's edge, that offset being its normal. Corners 0 and 3 of a side are on the
// band's first ring (ring i, radius + 0.001), 1 and 2 on its second; 0 and 1 on the near edge.
TEST(shapes_sweptBody, EveryCornerOnItsRingAndEdge) {
    const BodyCase cases[] = {
        {"unit spindle", kO, kY, 1, 1, 1, 0},
        {"slanted post", kSlant, kOne, 0.3f, 0.02f, 0.5f, 0.3f},
        {"equal-component axis, crowded rings", kO, kOne, 0.16f, 0.6f, 2, 0.15f},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Body body = sweptBody(c.a, c.b, c.R, c.p, c.q, c.k);
        const BodyFrame f = bodyFrame(toPoint(toVec(c.b) - toVec(c.a)));
        const Vec axis = unit(toVec(c.b) - toVec(c.a));
        const SideAngles& s = sideAngles();
        for (int i = 0; i < kBands; ++i) {
            for (int n = 0; n < kCornersPerBand; ++n) {
                SCOPED_TRACE("band " + std::to_string(i) + " corner " + std::to_string(n));
                const Corner& k = body.bands[i].corners[n];
                const bool first = n % 4 == 0 || n % 4 == 3, near = n % 4 < 2;
                const int ring = first ? i : i + 1;
                const double radius = ringRadius(c.R, c.p, ring) + (first ? 0.001 : 0);
                expectOffsetFrom(k, ringCentre(c.a, c.b, c.q, c.k, ring));
                const Vec off = toVec(k.normal);
                EXPECT_NEAR(dot(off, axis), 0, 2e-7);
                EXPECT_NEAR(length(off), radius, 2e-7);
                const Angle& edge = near ? s.nearEdge[n / 4] : s.farEdge[n / 4];
                EXPECT_NEAR(apart(angleIn(off, f.u, f.w), angleOf(edge)), 0, 1e-6);
            }
        }
    }
}

// The side count of a round tube and where its sides lie: from c/2, in six equal steps to
// 6.2832 - c/2, each corner at its end's radius across the axis.
TEST(shapes_roundTube, SidesCoverAllButTheGapTowardU) {
    const struct {
        const char* what;
        float c;
        int sides;
    } cases[] = {
        {"closed", 0, 6},
        {"gap of 2", 2, 6},
        // The angle's single-precision steps can leave the sixth just short of the end.
        {"gap of 1 takes a seventh side", 1, 7},
        {"gap a step short of the full turn stops at seven", std::nextafter(6.2832f, 0.0f), 7},
    };
    const float r0 = 1, r1 = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Tube tube = roundTube(kO, kY, kZ, r0, r1, c.c);
        ASSERT_EQ(tube.sides, c.sides);
        const double step = (6.2832 - c.c) / 6;
        for (int n = 0; n < 4 * tube.sides; ++n) {
            SCOPED_TRACE(n);
            const Corner& k = tube.corners[n];
            const bool atA = n % 4 == 0 || n % 4 == 3, near = n % 4 < 2;
            expectOffsetFrom(k, toVec(atA ? kO : kY));
            const Vec off = toVec(k.normal);
            EXPECT_EQ(off.y, 0);
            EXPECT_NEAR(length(off), atA ? r0 : r1, 2e-7);
            const double want = c.c / 2 + (n / 4 + (near ? 0 : 1)) * step;
            EXPECT_NEAR(apart(angleIn(off, {0, 0, 1}, {1, 0, 0}), want), 0, 1e-5);
        }
    }
    // No side of the gap of 2 faces within 1 radian of U (+z).
    const Tube gap = roundTube(kO, kY, kZ, r0, r1, 2);
    for (int n = 0; n < 4 * gap.sides; ++n) {
        const double a = angleIn(toVec(gap.corners[n].normal), {0, 0, 1}, {1, 0, 0});
        EXPECT_TRUE(a > 1 - 5e-5 && a < kTwoPi - 1 + 5e-5) << n << ": " << a;
    }
}

// Each corner of an elliptical tube lies on its end's ellipse at its side's edge angle, with its
// offset from the axis (not the ellipse's true normal) as normal.
TEST(shapes_ellipticTube, CornersOnTheEllipseOfTheirEnd) {
    const float a0 = 0.1f, b0 = 0.2f, a1 = 0.32f, b1 = 0.55f;
    const Band band = ellipticTube(kSlant, kOne, kTilt, a0, b0, a1, b1);
    const TubeFrame f = tubeFrame(kSlant, kOne, kTilt);
    const SideAngles& s = sideAngles();
    for (int n = 0; n < kCornersPerBand; ++n) {
        SCOPED_TRACE(n);
        const Corner& k = band.corners[n];
        const bool atA = n % 4 == 0 || n % 4 == 3, near = n % 4 < 2;
        expectOffsetFrom(k, toVec(atA ? kSlant : kOne));
        const Vec off = toVec(k.normal);
        const double x = dot(off, f.e2) / (atA ? a0 : a1), y = dot(off, f.e1) / (atA ? b0 : b1);
        EXPECT_NEAR(x * x + y * y, 1, 1e-6);
        const Angle& edge = near ? s.nearEdge[n / 4] : s.farEdge[n / 4];
        EXPECT_NEAR(apart(angleIn({x, y, 0}, {1, 0, 0}, {0, 1, 0}), angleOf(edge)), 0, 1e-6);
    }
}

// A shape closed to a point at an end: each corner there keeps the tip as its vertex and borrows
// the normal of the other end of its edge, so that NorM makes every normal a finite unit vector.
TEST(shapes_tips, ClosedEndsGetTheFiniteUnitNormalOfTheirEdge) {
    struct Tip {
        const char* what;
        std::vector<Corner> corners;
        const Point* tip; // the end closed to a point
        bool firstRing;   // the tip is the first ring (corners 0 and 3), or the second (1 and 2)
    };
    const auto all = [](const Corner* c, int n) { return std::vector<Corner>(c, c + n); };
    const Tube coneA = roundTube(kO, kY, kZ, 0, 0.5f, 0), coneB = roundTube(kO, kY, kZ, 0.5f, 0, 2);
    const Tube line = roundTube(kO, kY, kZ, 0, 0, 0);
    const Band ellipseA = ellipticTube(kO, kY, kZ, 0, 0, 0.32f, 0.55f);
    const Band ellipseB = ellipticTube(kO, kY, kZ, 0.1f, 0.2f, 0, 0);
    // Radius 0.05 sin(3.1415)^30 at the A end is zero in single precision.
    const Body steep = sweptBody(kO, kY, 0.05f, 30, 1, 0);
    const Tip cases[] = {
        {"cone closed at A", all(coneA.corners, 4 * coneA.sides), &kO, true},
        {"cone closed at B", all(coneB.corners, 4 * coneB.sides), &kY, false},
        {"line closed at both", all(line.corners, 4 * line.sides), &kO, true},
        {"ellipse closed at A", all(ellipseA.corners, kCornersPerBand), &kO, true},
        {"ellipse closed at B", all(ellipseB.corners, kCornersPerBand), &kY, false},
        {"steep body closed at A", all(steep.bands[3].corners, kCornersPerBand), &kO, false},
    };
    for (const Tip& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.corners.size(), 24u);
        for (std::size_t q = 0; q < 24; q += 4) {
            SCOPED_TRACE(q / 4);
            // Finite and not zero, so that NorM makes it a unit vector; across the axis (y).
            for (std::size_t n = q; n < q + 4; ++n) {
                const Point& m = c.corners[n].normal;
                ASSERT_TRUE(finite(m));
                EXPECT_TRUE(m.x != 0 || m.z != 0) << n;
                EXPECT_EQ(m.y, 0) << n;
            }
            const std::size_t tips[2] = {c.firstRing ? q : q + 1, c.firstRing ? q + 3 : q + 2};
            for (std::size_t n : tips) {
                const Point& v = c.corners[n].vertex;
                EXPECT_EQ(v.x, c.tip->x);
                EXPECT_EQ(v.y, c.tip->y);
                EXPECT_EQ(v.z, c.tip->z);
            }
            // Both corners of an edge carry one normal.
            for (std::size_t n : {q, q + 3}) {
                const std::size_t m = n == q ? q + 1 : q + 2;
                EXPECT_EQ(c.corners[n].normal.x, c.corners[m].normal.x);
                EXPECT_EQ(c.corners[n].normal.y, c.corners[m].normal.y);
                EXPECT_EQ(c.corners[n].normal.z, c.corners[m].normal.z);
            }
        }
    }
}

} // namespace
