// Vectors and the 4x4 matrices of GL's fixed-function transforms, in single precision and in the
// order of operations of the GL the layer stands in for (Mesa 22 on llvmpipe), so that a vertex
// is transformed and lit to the same bits. No GL here. Matrices are column-major as GL keeps
// them: m[column * 4 + row]. Angles are in degrees, as glRotatef and gluPerspective take them.
#pragma once
#include "vec3.h"

namespace gl11 {

using Vec3 = Vector3<float>;

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// The dot product as the vertex program sums it: z first, then y, then x.
inline float dot(const Vec3& a, const Vec3& b) {
    return a.z * b.z + a.y * b.y + a.x * b.x;
}
// a times 1 / sqrt(x x + y y + z z), summed from x, as GL's own C code normalises the vectors it
// hands to the vertex program; a zero vector stays zero.
Vec3 normalised(const Vec3& a);

struct Mat4 {
    float m[16];
    static Mat4 identity();
};

// a b, each entry summed over k in order.
Mat4 operator*(const Mat4& a, const Mat4& b);
// m v, each row summed from the first column: GL's point transform and the vertex program's.
inline Vec4 operator*(const Mat4& a, const Vec4& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// A matrix of GL's stacks as Mesa keeps it: its values, what kind of transform they were built
// from, and its inverse. The kind decides how the inverse is worked out (a rotation's is its
// transpose, a general one's comes from cofactors), and with it the normals' last bits; Mesa
// sorts a matrix into its kind from the calls that built it, or from its values after a
// glMultMatrix, and only when asked (settle), so the layer does the same at the same moments.
class Matrix {
  public:
    Matrix();
    const Mat4& values() const { return m_; }
    // The inverse as of the last settle(); the identity for a singular matrix.
    const Mat4& inverse() const { return inv_; }

    void loadIdentity();
    // glMultMatrixf: this times m; the identity changes nothing.
    void multiply(const Mat4& m);
    // glTranslatef and glRotatef. A rotation by 0, or about an axis shorter than 1e-4, changes
    // nothing; about a coordinate axis its matrix has exact zeros and ones.
    void translate(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);

    // Brings the kind and the inverse up to date after a change.
    void settle();
    // Whether the kind is no more than rotations and translations; settle() first.
    bool lengthPreserving() const;

    // a b, as GL combines the projection with the modelview.
    friend Mat4 product(const Matrix& a, const Matrix& b);
    // The same values, inverse, kind and staleness, bit for bit.
    bool operator==(const Matrix& o) const;

  private:
    void multiplyAs(const Mat4& m, unsigned kind);
    void sortFromValues();
    void sortFromKind();
    void invert();

    Mat4 m_, inv_;
    unsigned flags_ = 0; // what it is built from, and what is out of date
    int type_;           // the class of matrix its inverse is worked out for
};

// gluPerspective's matrix, worked out in double as GLU does, then rounded. False (m untouched)
// where GLU does nothing: zNear equal to zFar, a zero aspect or a field of view with no extent.
bool perspective(double fovyDegrees, double aspect, double zNear, double zFar, Mat4& m);
// The rotation gluLookAt multiplies in, worked out in float as GLU does; GLU then translates by
// minus the eye, each coordinate rounded to float. A degenerate frame (eye at the centre, up along
// the line of sight) gives zero rows where GLU's does.
Mat4 lookAtRotation(const double eye[3], const double centre[3], const double up[3]);

// Row-major 3x3: n' = N n, each row's dot product taken as dot() takes it.
struct Mat3 {
    float m[9];
};
inline Vec3 operator*(const Mat3& a, const Vec3& v) {
    const float* m = a.m;
    return {dot({m[0], m[1], m[2]}, v), dot({m[3], m[4], m[5]}, v), dot({m[6], m[7], m[8]}, v)};
}
// How normals go to eye space under a settled matrix: the transpose of its inverse's upper 3x3.
Mat3 normalMatrix(const Matrix& a);

} // namespace gl11
