// Matrix and vector arithmetic of the GL 1.1 layer: GL's and GLU's transform matrices.
#include "math3d.h"

#include <cmath>

namespace gl11 {

namespace {
// Builds the transform matrices in column-major order and the matrix that carries normals to eye
// space. Products apply the right-hand factor to a vector first, and lookAt relies on that to move
// the eye to the origin before turning the axes. perspective and lookAt test their input before
// they write the result, so a false return leaves the caller's matrix alone.
constexpr double kPi = 3.14159265358979323846;
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Mat4 Mat4::identity() {
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 p;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[k * 4 + r] * b.m[c * 4 + k];
            p.m[c * 4 + r] = s;
        }
    return p;
}

Mat4 translation(float x, float y, float z) {
    Mat4 t = Mat4::identity();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Mat4 rotation(float degrees, float x, float y, float z) {
    // The angle is scaled in double and then narrowed, so the sine and cosine below are the float
    // overloads.
    const float rad = static_cast<float>(degrees * (kPi / 180));
    const float s = std::sin(rad), c = std::cos(rad);
    Mat4 r = Mat4::identity();
    float* m = r.m;
    // About a coordinate axis only the four entries of the turned plane change, so the axis keeps
    // an exact 1 and the others exact zeros.
    const auto plane = [&](int i, int j, float sign) {
        m[i * 4 + i] = c;
        m[j * 4 + j] = c;
        m[i * 4 + j] = sign * s;
        m[j * 4 + i] = -sign * s;
    };
    if (y == 0 && z == 0 && x != 0) {
        plane(1, 2, x > 0 ? 1.f : -1.f);
        return r;
    }
    if (x == 0 && z == 0 && y != 0) {
        // The pair is 2, 0 because a positive turn about y carries z towards x: m[8] = s and m[2]
        // = -s. A negative axis flips both signs.
        plane(2, 0, y > 0 ? 1.f : -1.f);
        return r;
    }
    if (x == 0 && y == 0 && z != 0) {
        plane(0, 1, z > 0 ? 1.f : -1.f);
        return r;
    }
    const float len = std::sqrt(x * x + y * y + z * z);
    // Written as a negation so that a NaN length also returns the identity instead of reaching the
    // division.
    if (!(len > 0)) return r;
    x /= len, y /= len, z /= len;
    const float k = 1 - c;
    m[0] = x * x * k + c, m[4] = x * y * k - z * s, m[8] = x * z * k + y * s;
    m[1] = y * x * k + z * s, m[5] = y * y * k + c, m[9] = y * z * k - x * s;
    m[2] = x * z * k - y * s, m[6] = y * z * k + x * s, m[10] = z * z * k + c;
    return r;
}

bool perspective(double fovyDegrees, double aspect, double zNear, double zFar, Mat4& m) {
    const double half = fovyDegrees / 2 * kPi / 180;
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    if (depth == 0 || sine == 0 || aspect == 0) return false;
    // The cotangent of half the field of view: 90 degrees gives f = 1.
    const double f = std::cos(half) / sine;
    m = Mat4::identity();
    m.m[0] = static_cast<float>(f / aspect);
    m.m[5] = static_cast<float>(f);
    // Together with m[14] this sends the near plane to -1 and the far plane to 1 after the divide
    // by w. With zNear 1 and zFar 3 the entries are -2 and -3: z = -1 gives -1 / 1, and z = -3
    // gives 3 / 3.
    m.m[10] = static_cast<float>(-(zFar + zNear) / depth);
    // Clip w becomes -z of the eye-space point, which is why m[15] must drop the identity's 1.
    m.m[11] = -1;
    m.m[14] = static_cast<float>(-2 * zNear * zFar / depth);
    m.m[15] = 0;
    return true;
}

bool lookAt(const double eye[3], const double centre[3], const double up[3], Mat4& m) {
    const Vec3 f =
        normalised({static_cast<float>(centre[0] - eye[0]), static_cast<float>(centre[1] - eye[1]),
                    static_cast<float>(centre[2] - eye[2])});
    const Vec3 s = normalised(cross(
        f, {static_cast<float>(up[0]), static_cast<float>(up[1]), static_cast<float>(up[2])}));
    // normalised leaves a zero vector at zero, so this one test catches both a zero line of sight
    // and a parallel up.
    if (dot(s, s) == 0) return false;
    // Already of unit length, since s and f are perpendicular unit vectors.
    const Vec3 u = cross(s, f);
    Mat4 r = Mat4::identity();
    r.m[0] = s.x, r.m[4] = s.y, r.m[8] = s.z;
    r.m[1] = u.x, r.m[5] = u.y, r.m[9] = u.z;
    r.m[2] = -f.x, r.m[6] = -f.y, r.m[10] = -f.z;
    m = r * translation(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                        static_cast<float>(-eye[2]));
    return true;
}

Mat3 normalMatrix(const Mat4& a) {
    // Upper 3x3 as rows: u[r][c] = a.m[c * 4 + r].
    const auto u = [&](int r, int c) { return a.m[c * 4 + r]; };
    // Cofactor matrix over the determinant is the inverse transpose.
    Mat3 n;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the indices cyclically builds the cofactor's sign into the difference, so no
            // separate (-1)^(r+c) is needed.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            n.m[r * 3 + c] = u(r1, c1) * u(r2, c2) - u(r1, c2) * u(r2, c1);
        }
    const float det = u(0, 0) * n.m[0] + u(0, 1) * n.m[1] + u(0, 2) * n.m[2];
    // A scale of (2, 1, 1) has determinant 2 and cofactors 1, 2, 2 on the diagonal, which become
    // 0.5, 1, 1.
    for (float& v : n.m)
        v = det != 0 ? v / det : 0;
    return n;
}

} // namespace gl11
