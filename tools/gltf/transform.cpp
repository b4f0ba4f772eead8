// Turns about the axes and the conversion between rotation matrices and quaternions.
#include "transform.h"

#include <cmath>

namespace gltf_tool {

// Builds right-handed rotation matrices from angles and axes, and takes a rotation to a unit
// quaternion and back. The matrices act on column vectors, so in a product a * b the turn b comes
// first. quaternion and fromQuaternion share the order x, y, z, w and undo each other up to
// rounding.
Mat3 aboutX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Mat3 aboutY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

Mat3 aboutZ(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

// Sum of c times the identity, t times the outer product of the axis with itself, and s times its
// cross-product matrix. An axis not of unit length would scale and skew.
Mat3 aboutAxis(const Vec& a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    return {{{t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
             {t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x},
             {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c}}};
}

// From the largest of the four squared components, so that no small one is divided by.
std::array<double, 4> quaternion(const Mat3& r) {
    const auto& m = r.m;
    // For a rotation these are four times the squared components and sum to 4, so the largest is
    // at least 1 and s at least 2. A half turn about z gives w4 = 0 and z4 = 4, hence (0, 0, 1,
    // 0).
    const double w4 = 1 + m[0][0] + m[1][1] + m[2][2], x4 = 1 + m[0][0] - m[1][1] - m[2][2];
    const double y4 = 1 - m[0][0] + m[1][1] - m[2][2], z4 = 1 - m[0][0] - m[1][1] + m[2][2];
    std::array<double, 4> q;
    if (w4 >= x4 && w4 >= y4 && w4 >= z4) {
        const double s = 2 * std::sqrt(w4);
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4};
    } else if (x4 >= y4 && x4 >= z4) {
        const double s = 2 * std::sqrt(x4);
        q = {s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (y4 >= z4) {
        const double s = 2 * std::sqrt(y4);
        q = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const double s = 2 * std::sqrt(z4);
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[1][0] - m[0][1]) / s};
    }
    // q and -q are the same rotation; this picks the one with w >= 0, and dividing by the length
    // removes rounding drift.
    const double sign = q[3] < 0 ? -1 : 1;
    const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q)
        c *= sign / l;
    return q;
}

Mat3 fromQuaternion(const std::array<double, 4>& q) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

} // namespace gltf_tool
