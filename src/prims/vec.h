// Double-precision 3-vectors for the shapes' frames, offsets and radial directions.
#pragma once
#include "vec3.h"

#include <cmath>

namespace shapes {

using Vec = Vector3<double>;
using ::cross;

// A zero vector stays zero, so a degenerate frame yields no NaN.
inline Vec unit(const Vec& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? (1 / l) * v : Vec{0, 0, 0};
}

// An angle in radians by its cosine and sine, taken once for every direction at that angle.
struct Angle {
    double cos, sin;
};
inline Angle angle(double radians) {
    return {std::cos(radians), std::sin(radians)};
}
// cos x0 + sin x90: the direction at angle a, from x0 at angle 0 towards x90.
inline Vec atAngle(const Vec& x0, const Vec& x90, const Angle& a) {
    return a.cos * x0 + a.sin * x90;
}

} // namespace shapes
