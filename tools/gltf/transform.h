// Rigid transforms in double precision for the asset's nodes: rotations as 3 by 3 matrices and
// quaternions, angles in radians; a Rigid maps x to r x + t.
#pragma once
#include "vec.h"

#include <array>

namespace gltf_tool {

using shapes::Vec;

struct Mat3 {
    double m[3][3]; // m[row][column]

    static Mat3 identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }
    // The matrix whose columns are a, b and c.
    static Mat3 columns(const Vec& a, const Vec& b, const Vec& c) {
        return {{{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}}};
    }
    Mat3 transposed() const {
        Mat3 t;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t.m[i][j] = m[j][i];
        return t;
    }
};

inline Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c.m[i][j] += a.m[i][k] * b.m[k][j];
    return c;
}

inline Vec operator*(const Mat3& a, const Vec& v) {
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

inline double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed turns about the axes.
Mat3 aboutX(double angle);
Mat3 aboutY(double angle);
Mat3 aboutZ(double angle);

// A right-handed turn by `angle` about the unit axis `a`.
Mat3 aboutAxis(const Vec& a, double angle);

// x, y, z, w, of unit length with w >= 0; r must be a rotation.
std::array<double, 4> quaternion(const Mat3& r);
Mat3 fromQuaternion(const std::array<double, 4>& q);

struct Rigid {
    Mat3 r = Mat3::identity();
    Vec t = {0, 0, 0};

    Vec operator()(const Vec& x) const { return r * x + t; }
    Rigid inverse() const {
        const Mat3 rt = r.transposed();
        const Vec mt = rt * t;
        return {rt, {-mt.x, -mt.y, -mt.z}};
    }
};

inline Rigid operator*(const Rigid& a, const Rigid& b) {
    return {a.r * b.r, a(b.t)};
}

} // namespace gltf_tool
