// The primitives' shape arithmetic, GL-free: every corner each shape draws, as plain values.
#pragma once
#include "state.h"
#include "vec.h"

namespace shapes {

inline Vec toVec(const Point& p) {
    return {p.x, p.y, p.z};
}
// Rounds each component to single precision.
inline Point toPoint(const Vec& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
// Rounds z alone to single precision, keeping x and y in double: the frame vectors and ring
// centres below take it. The programs have always drawn them so (their optimised GCC 12 build
// dropped the rounding of x and y where the code asked for all three), and so must every build.
inline Vec roundZ(const Vec& v) {
    return {v.x, v.y, static_cast<float>(v.z)};
}

// One drawn corner: `normal` is the vector handed to NorM (not of unit length: NorM scales it),
// `vertex` the point handed to glVertex3f.
struct Corner {
    Point normal;
    Point vertex;
};

// A corner at `centre + offset`, on an edge whose other end has the offset `other`. An end closed
// to a point has no offset to take its normal from: the corner borrows `other`, or the unit
// radial direction `radial` when both ends are closed. "Closed" means zero in single precision.
Corner corner(const Vec& centre, const Vec& offset, const Vec& other, const Vec& radial);

// The texture coordinates kendo_scene's cuadri gives the corners c1 to c4 of every face.
inline constexpr float kQuadTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

constexpr int kSides = 6;
constexpr int kCornersPerSide = 4;
constexpr int kCornersPerBand = kSides * kCornersPerSide;
constexpr int kBands = 4;

// One glBegin/glEnd block of six sides around an axis. Side j holds corners 4j to 4j + 3:
// (first ring, near edge), (second ring, near edge), (second ring, far edge), (first ring, far
// edge), the far edge one angle step beyond the near edge.
struct Band {
    Corner corners[kCornersPerBand];
};

// The edge angles of the six sides of every swept body and elliptical tube: near edges at 0,
// 1.0472, ... 5.236 (accumulated in single precision), far edges 1.0472 beyond.
struct SideAngles {
    Angle nearEdge[kSides], farEdge[kSides];
};
const SideAngles& sideAngles();

// Swept body (grosbig). Its parameter t runs from 0 at the B end to 1 at the A end, through five
// rings at t = i / 4; band i runs from ring i (its first ring) to ring i + 1.
constexpr int kRings = kBands + 1;
struct Body {
    Band bands[kBands];
};

// Unit vectors perpendicular to the axis d (B - A rounded to single precision) and to each other,
// z rounded (roundZ); both zero when d is zero. The sides at angle a face cos a u + sin a w.
struct BodyFrame {
    Vec u, w;
};
BodyFrame bodyFrame(const Point& d);

// Radius R sin(3.1415 t)^p of ring i (0 to 4, at t = i / 4), before the 0.001 a band's first
// ring adds.
double ringRadius(double R, double p, int i);
// Centre s A + (1 - s) B of ring i with s = t^q (k + 1) - k/2, z rounded (roundZ): the body
// reaches k/2 of A - B beyond each end.
Vec ringCentre(const Point& A, const Point& B, double q, double k, int i);

Body sweptBody(const Point& A, const Point& B, float R, float p, float q, float k);

// Tubes (conang, congral): e1 is the side direction, e2 the reference direction (the part of U
// across the axis B - A, that rounded to single precision first), both unit with z rounded
// (roundZ); both zero when U lies along the axis. The corners at angle x (radians) lie toward
// cos x e2 + sin x e1: angle 0 faces U.
struct TubeFrame {
    Vec e1, e2;
};
TubeFrame tubeFrame(const Point& A, const Point& B, const Point& U);

// conang's side count follows its gap c, the angle being accumulated in single precision: six for
// the gaps 0 and 2, seven for some others (1, for one). Just below c = 6.2832 (within 1e-5) the
// step is too small for single precision to advance the angle: the count stops at seven.
constexpr int kMaxTubeSides = 7;
struct Tube {
    int sides;
    Corner corners[kMaxTubeSides * kCornersPerSide]; // 4 per side, `sides` of them
};

// Round tube: first ring at A (radius r0), second at B (radius r1); the sides cover the angles
// c/2 to 6.2832 - c/2, leaving a gap of c radians toward U.
Tube roundTube(const Point& A, const Point& B, const Point& U, float r0, float r1, float c);
// Elliptical tube: semi-axes a0 (along e2) and b0 (along e1) at A, a1 and b1 at B.
Band ellipticTube(const Point& A, const Point& B, const Point& U, float a0, float b0, float a1,
                  float b1);

} // namespace shapes
