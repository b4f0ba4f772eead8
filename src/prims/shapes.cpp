// Shape arithmetic of the primitives: every corner of the swept body and the two tubes.
#include "shapes.h"

#include <cstdint>
#include <cstring>

namespace shapes {

namespace {

// Each component +0 or -0, read from the bits with the sign shifted out: as three float compares
// (NaN-aware) this test cost more than all the rest of a corner.
bool isZero(const Point& p) {
    std::uint32_t x, y, z;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    std::memcpy(&z, &p.z, sizeof z);
    return ((x | y | z) << 1) == 0;
}

// The four corners of one side, at out[0..3], between the ring around c0 and the ring around
// c1 from the near edge a to the far edge b. o0a.. are the corners' offsets from their ring
// centre; da and db are the unit radial directions at a and b.
void side(Corner* out, const Vec& c0, const Vec& c1, const Vec& o0a, const Vec& o1a, const Vec& o1b,
          const Vec& o0b, const Vec& da, const Vec& db) {
    out[0] = corner(c0, o0a, o1a, da);
    out[1] = corner(c1, o1a, o0a, da);
    out[2] = corner(c1, o1b, o0b, db);
    out[3] = corner(c0, o0b, o1b, db);
}

// std::pow(x, y) for x >= +0, without the call where the result is exact: 0^y = 0 for y > 0,
// and 1^y = 1. The first and last rings of every body have such bases.
double power(double x, double y) {
    if (x == 1) return 1;
    if (x == 0 && y > 0) return 0;
    return std::pow(x, y);
}

} // namespace

Corner corner(const Vec& centre, const Vec& offset, const Vec& other, const Vec& radial) {
    Point n = toPoint(offset);
    if (isZero(n)) n = toPoint(other);
    if (isZero(n)) n = toPoint(radial);
    return {n, toPoint(centre + offset)};
}

// h = (1, 1, 1) would be parallel to an axis with three equal components, so that axis takes
// h = (1, 0, 0).
BodyFrame bodyFrame(const Point& d) {
    const Vec h = (d.x == d.y && d.y == d.z) ? Vec{1, 0, 0} : Vec{1, 1, 1};
    const Vec dh = cross(toVec(d), h);
    return {roundZ(unit(dh)), roundZ(unit(cross(toVec(d), dh)))};
}

const SideAngles& sideAngles() {
    static const SideAngles s = [] {
        SideAngles x;
        float a = 0;
        for (int j = 0; j < kSides; ++j, a += 1.0472) {
            x.nearEdge[j] = angle(a);
            x.farEdge[j] = angle(a + 1.0472);
        }
        return x;
    }();
    return s;
}

double ringRadius(double R, double p, int i) {
    // The rings' sines are the same for every body: taken once.
    struct Sines {
        double at[kRings];
    };
    static const Sines sines = [] {
        Sines x;
        for (int n = 0; n < kRings; ++n)
            x.at[n] = std::sin(3.1415 * (0.25 * n));
        return x;
    }();
    return R * power(sines.at[i], p);
}

Vec ringCentre(const Point& A, const Point& B, double q, double k, int i) {
    const float s = static_cast<float>(power(0.25 * i, q) * (k + 1) - k / 2);
    // 1 - s is taken in single precision, like s itself.
    return roundZ(s * toVec(A) + (1 - s) * toVec(B));
}

Body sweptBody(const Point& A, const Point& B, float R, float p, float q, float k) {
    const BodyFrame f = bodyFrame(toPoint(toVec(B) - toVec(A)));
    const SideAngles& sa = sideAngles();
    Vec na[kSides], nb[kSides];
    for (int j = 0; j < kSides; ++j) {
        na[j] = atAngle(f.u, f.w, sa.nearEdge[j]);
        nb[j] = atAngle(f.u, f.w, sa.farEdge[j]);
    }
    // Each band's second ring is the next band's first ring, so every ring's radius and centre
    // are computed once; as a first ring it adds 0.001.
    Body body;
    double ring = ringRadius(R, p, 0);
    Vec centre = ringCentre(A, B, q, k, 0);
    for (int i = 0; i < kBands; ++i) {
        const double nextRing = ringRadius(R, p, i + 1);
        const Vec nextCentre = ringCentre(A, B, q, k, i + 1);
        const float r0 = static_cast<float>(ring + 0.001);
        const float r1 = static_cast<float>(nextRing);
        Corner* out = body.bands[i].corners;
        for (int j = 0; j < kSides; ++j, out += kCornersPerSide)
            side(out, centre, nextCentre, r0 * na[j], r1 * na[j], r1 * nb[j], r0 * nb[j], na[j],
                 nb[j]);
        ring = nextRing;
        centre = nextCentre;
    }
    return body;
}

TubeFrame tubeFrame(const Point& A, const Point& B, const Point& U) {
    const Vec d = toVec(toPoint(toVec(B) - toVec(A)));
    const Vec v = cross(d, toVec(U));
    return {roundZ(unit(v)), roundZ(unit(cross(v, d)))};
}

Tube roundTube(const Point& A, const Point& B, const Point& U, float r0, float r1, float c) {
    const TubeFrame f = tubeFrame(A, B, U);
    const Vec a = toVec(A), b = toVec(B);
    // Accumulated in single precision: in double the sixth step of a gap of 2 lands just
    // short of the end and a seventh side would close the gap.
    const float step = static_cast<float>((6.2832 - c) / 6);
    const double end = 6.2832 - c / 2.0;
    Tube tube;
    tube.sides = 0;
    for (float th = static_cast<float>(c / 2.0); th < end && tube.sides < kMaxTubeSides;
         th += step) {
        const Vec ma = atAngle(f.e2, f.e1, angle(th));
        const Vec mb = atAngle(f.e2, f.e1, angle(static_cast<double>(th) + step));
        side(&tube.corners[kCornersPerSide * tube.sides++], a, b, static_cast<double>(r0) * ma,
             static_cast<double>(r1) * ma, static_cast<double>(r1) * mb,
             static_cast<double>(r0) * mb, ma, mb);
    }
    return tube;
}

Band ellipticTube(const Point& A, const Point& B, const Point& U, float a0, float b0, float a1,
                  float b1) {
    const TubeFrame f = tubeFrame(A, B, U);
    const Vec a = toVec(A), b = toVec(B);
    const Vec ea0 = static_cast<double>(a0) * f.e2, eb0 = static_cast<double>(b0) * f.e1;
    const Vec ea1 = static_cast<double>(a1) * f.e2, eb1 = static_cast<double>(b1) * f.e1;
    const SideAngles& sa = sideAngles();
    Band band;
    for (int j = 0; j < kSides; ++j) {
        const Angle &na = sa.nearEdge[j], &fa = sa.farEdge[j];
        side(&band.corners[kCornersPerSide * j], a, b, atAngle(ea0, eb0, na), atAngle(ea1, eb1, na),
             atAngle(ea1, eb1, fa), atAngle(ea0, eb0, fa), atAngle(f.e2, f.e1, na),
             atAngle(f.e2, f.e1, fa));
    }
    return band;
}

} // namespace shapes
