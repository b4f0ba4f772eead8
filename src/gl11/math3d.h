// Vectors and the 4x4 matrices of GL's fixed-function transforms, in single precision like the GL
// they stand in for. No GL here. Matrices are column-major as GL keeps them: m[column * 4 + row].
// Angles are in degrees, as glRotatef and gluPerspective take them.
#pragma once
#include <cmath>

namespace gl11 {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(float k, const Vec3& a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(const Vec3& a, const Vec3& b);
// a / |a|; a zero vector stays zero. Inline: lighting takes one per light and vertex.
inline Vec3 normalised(const Vec3& a) {
    const float len = std::sqrt(dot(a, a));
    if (!(len > 0)) return a;
    const float k = 1 / len;
    return {a.x * k, a.y * k, a.z * k};
}

struct Mat4 {
    float m[16];
    static Mat4 identity();
};

Mat4 operator*(const Mat4& a, const Mat4& b);
inline Vec4 operator*(const Mat4& a, const Vec4& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The matrices glTranslatef and glRotatef multiply in. The rotation is counter-clockwise about
// (x, y, z), normalised; about a coordinate axis its entries are exact. A zero axis gives the
// identity.
Mat4 translation(float x, float y, float z);
Mat4 rotation(float degrees, float x, float y, float z);

// gluPerspective's matrix, worked out in double. False (and m untouched) where GLU does nothing:
// zNear equal to zFar, a zero aspect or a field of view with no extent.
bool perspective(double fovyDegrees, double aspect, double zNear, double zFar, Mat4& m);
// gluLookAt's matrix, the translation by -eye included. False (m untouched) when the eye is the
// centre or up is parallel to the line of sight, where GLU's frame has no side direction.
bool lookAt(const double eye[3], const double centre[3], const double up[3], Mat4& m);

// Row-major 3x3: n' = N n.
struct Mat3 {
    float m[9];
};
inline Vec3 operator*(const Mat3& a, const Vec3& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
// How normals go to eye space under a: the inverse transpose of its upper 3x3, not rescaled.
// A singular a gives the zero matrix.
Mat3 normalMatrix(const Mat4& a);

} // namespace gl11
