// Sine and cosine of the layer. Natively the C library's, the very functions Mesa calls. The
// browser's C library rounds sinf and cosf differently in the last bit on about one float in a
// hundred, so there the layer works them out as glibc 2.36 does: in double, reduced by a multiple
// of pi/2, then a polynomial of degree 7 for the sine or 8 for the cosine, rounded to float once.
// glibc fuses its multiply-adds on processors that can; here only the reduction needs that one
// rounding, which pi/2 split in two gives without a fused multiply-add (the browser has none):
// the results are glibc's on every one of the 4,278,190,080 finite floats.
#include "trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gl11 {

namespace {

// The polynomials and pi/2, for quadrants 0 and 1, then 2 and 3 (cosine negated).
struct Poly {
    double sign[4];       // of the sine in each quadrant
    double halfPiInverse; // 2 / pi, times 2^24
    double halfPi;
    double c0, c1, c2, c3, c4;
    double s1, s2, s3;
};

const Poly kPoly[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     0x1p0,
     -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5,
     -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     -0x1p0,
     0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5,
     0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
};

// 4 / pi to 192 bits, eight new bits an entry.
const std::uint32_t kFourOverPi[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

std::uint32_t bits(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The exponent and top mantissa bits of |x|: a cheap comparison of magnitudes.
std::uint32_t top12(float x) {
    return (bits(x) >> 20) & 0x7ff;
}

// x less the nearest multiple n of pi/2, for |x| < 120: n times the top 37 bits of pi/2 is
// exact, the rest is small.
double reduceSmall(double x, const Poly& p, int* n) {
    const double r = x * p.halfPiInverse;
    *n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
    constexpr double kTop = 0x1.921FB54440000p0;
    return (x - *n * kTop) - *n * (p.halfPi - kTop);
}

// The same for larger x (given as its bits), in fixed point against 4 / pi.
double reduceLarge(std::uint32_t xi, int* n) {
    const std::uint32_t* a = &kFourOverPi[(xi >> 26) & 15];
    const int shift = (xi >> 23) & 7;
    xi = (xi & 0xffffff) | 0x800000;
    xi <<= shift;
    std::uint64_t r0 = static_cast<std::uint32_t>(xi * a[0]);
    const std::uint64_t r1 = static_cast<std::uint64_t>(xi) * a[4];
    const std::uint64_t r2 = static_cast<std::uint64_t>(xi) * a[8];
    r0 = (r2 >> 32) | (r0 << 32);
    r0 += r1;
    const std::uint64_t q = (r0 + (1ULL << 61)) >> 62;
    r0 -= q << 62;
    *n = static_cast<int>(q);
    return static_cast<double>(static_cast<std::int64_t>(r0)) * 0x1.921FB54442D18p-62;
}

// The sine polynomial of x (x2 its square) for an even n, the cosine one for an odd n.
float polynomial(double x, double x2, const Poly& p, int n) {
    if ((n & 1) == 0) {
        const double x3 = x * x2;
        const double s1 = p.s2 + x2 * p.s3;
        const double x7 = x3 * x2;
        const double s = x + x3 * p.s1;
        return static_cast<float>(s + x7 * s1);
    }
    const double x4 = x2 * x2;
    const double c2 = p.c3 + x2 * p.c4;
    const double c1 = p.c0 + x2 * p.c1;
    const double x6 = x4 * x2;
    const double c = c1 + x4 * p.c2;
    return static_cast<float>(c + x6 * c2);
}

// sin y (cosine false) or cos y, for finite y.
float sineOrCosine(float y, bool cosine) {
    double x = y;
    int n;
    const Poly* p = &kPoly[0];
    if (top12(y) < top12(0x1.921FB6p-1f)) {
        if (top12(y) < top12(0x1p-12f)) return cosine ? 1.0f : y;
        return polynomial(x, x * x, *p, cosine ? 1 : 0);
    }
    int quadrant;
    if (top12(y) < top12(120.0f)) {
        x = reduceSmall(x, *p, &n);
        quadrant = n;
    } else {
        const std::uint32_t xi = bits(y);
        x = reduceLarge(xi, &n);
        quadrant = n + static_cast<int>(xi >> 31);
    }
    const double s = p->sign[quadrant & 3];
    if (quadrant & 2) p = &kPoly[1];
    return polynomial(x * s, x * x, *p, cosine ? n ^ 1 : n);
}

} // namespace

float glibcSine(float x) {
    return std::isfinite(x) ? sineOrCosine(x, false) : x - x;
}
float glibcCosine(float x) {
    return std::isfinite(x) ? sineOrCosine(x, true) : x - x;
}

#ifdef __EMSCRIPTEN__
float sine(float x) {
    return glibcSine(x);
}
float cosine(float x) {
    return glibcCosine(x);
}
#else
float sine(float x) {
    return std::sin(x);
}
float cosine(float x) {
    return std::cos(x);
}
#endif
double sine(double x) {
    return std::sin(x);
}
double cosine(double x) {
    return std::cos(x);
}

} // namespace gl11
