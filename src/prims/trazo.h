// Internals of the primitives: the draw-mode rule, face and corner emission, and the small
// double-precision vector arithmetic the shapes build their frames with. Not for other folders.
#pragma once
#include "state.h"

#include <GL/gl.h>
#include <cmath>

namespace trazo {

struct Vec {
    double x, y, z;
};

inline Vec de(const Point& p) {
    return {p.x, p.y, p.z};
}
// Rounds to single precision: a frame vector or ring centre is stored as a Point.
inline Point guarda(const Vec& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
inline Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(double s, const Vec& v) {
    return {s * v.x, s * v.y, s * v.z};
}
inline Vec cruz(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// cos(x) x0 + sin(x) x90: the direction at angle x, from x0 at angle 0 towards x90.
inline Vec giro(const Vec& x0, const Vec& x90, double x) {
    return std::cos(x) * x0 + std::sin(x) * x90;
}
// A zero vector stays zero, so a degenerate frame yields no NaN.
inline Vec unidad(const Vec& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? (1 / l) * v : Vec{0, 0, 0};
}

// GL_QUADS while wiref is -1 (filled), GL_LINE_STRIP while it is 1 (outlines).
GLenum modo();

// One glBegin/glEnd face through c[0..3], each corner preceded by its texture coordinate st[i]
// when st is given.
void cara(const Point* const c[4], const GLfloat (*st)[2]);

// One side of a six-sided band between the ring around c0 and the ring around c1, from angle a
// to angle b: corners (c0, a), (c1, a), (c1, b), (c0, b). o0a.. are the corners' offsets from
// their ring centre and their normals; da and db are the unit radial directions at a and b.
void lado(const Vec& c0, const Vec& c1, const Vec& o0a, const Vec& o1a, const Vec& o1b,
          const Vec& o0b, const Vec& da, const Vec& db);

} // namespace trazo
