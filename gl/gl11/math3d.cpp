// Matrix and vector arithmetic of the GL 1.1 layer: GL's stack matrices with their kinds and
// inverses, and GLU's transform matrices.
#include "math3d.h"

#include "trig.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace gl11 {

namespace {

// Keeps each stack matrix as values plus flag bits and puts off sorting and inverting it until
// settle(). translate and rotate add a kind bit as they change the values, while multiply marks
// the kind as unknown. settle then picks a type, from the bits or from the values, and invert
// chooses its routine by that type. normalMatrix reads the stored inverse, so a changed matrix
// must be settled first. perspective and lookAtRotation stand apart from this state and work out
// plain Mat4 values.
constexpr double kPi = 3.14159265358979323846;

// What a matrix is built from (the geometry bits) and what is out of date.
enum : unsigned {
    // The low eight bits (Geometry) say what the matrix is built from, and none set means the
    // identity; the bits above say what settle() has to redo. Singular counts as geometry and lies
    // outside Affine, so a matrix whose inversion failed is multiplied in full 4x4 form.
    General = 0x1,
    Rotation = 0x2,
    Translation = 0x4,
    UniformScale = 0x8,
    GeneralScale = 0x10,
    General3d = 0x20,
    Perspective = 0x40,
    Singular = 0x80,
    Geometry = 0xff,
    StaleType = 0x100,
    StaleFlags = 0x200,
    StaleInverse = 0x400,
    AnglePreserving = Rotation | Translation | UniformScale,
    LengthPreserving = Rotation | Translation,
    Affine = Rotation | Translation | UniformScale | GeneralScale | General3d,
};

// The classes of matrix the inverse is worked out for.
enum {
    TypeGeneral,
    TypeIdentity,
    Type3dNoRotation,
    TypePerspective,
    Type2d,
    Type2dNoRotation,
    Type3d
};

// True when the matrix is built from nothing but `allowed`.
bool onlyOf(unsigned flags, unsigned allowed) {
    // Stale bits are masked off first: Rotation | StaleInverse (0x402) against Affine (0x3e)
    // leaves 0, so true. With `allowed` 0 it asks whether the matrix is still the identity.
    return (flags & Geometry & ~allowed) == 0;
}

float& at(Mat4& a, int row, int column) {
    // Column-major: row 1, column 3, the y translation, is m[13].
    return a.m[column * 4 + row];
}
float at(const Mat4& a, int row, int column) {
    return a.m[column * 4 + row];
}

// The product of two matrices whose last row is 0 0 0 1, which it keeps.
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
    Mat4 p;
    for (int i = 0; i < 3; ++i) {
        const float a0 = at(a, i, 0), a1 = at(a, i, 1), a2 = at(a, i, 2), a3 = at(a, i, 3);
        for (int j = 0; j < 3; ++j)
            at(p, i, j) = a0 * at(b, 0, j) + a1 * at(b, 1, j) + a2 * at(b, 2, j);
        // b's last row is taken as 0 0 0 1, so a3 goes in unmultiplied here and is left out of the
        // other columns.
        at(p, i, 3) = a0 * at(b, 0, 3) + a1 * at(b, 1, 3) + a2 * at(b, 2, 3) + a3;
    }
    at(p, 3, 0) = at(p, 3, 1) = at(p, 3, 2) = 0;
    at(p, 3, 3) = 1;
    return p;
}

float square(float x) {
    return x * x;
}

} // namespace

Vec3 normalised(const Vec3& a) {
    const float length2 = a.x * a.x + a.y * a.y + a.z * a.z;
    // Dividing by a zero length would turn the vector into NaNs.
    if (length2 == 0) return a;
    // The reciprocal is rounded before the multiplications, so the last bits can differ from
    // unit() below, which divides each coordinate.
    const float k = 1.0f / std::sqrt(length2);
    return {a.x * k, a.y * k, a.z * k};
}

Mat4 Mat4::identity() {
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 p;
    for (int i = 0; i < 4; ++i) {
        const float a0 = at(a, i, 0), a1 = at(a, i, 1), a2 = at(a, i, 2), a3 = at(a, i, 3);
        for (int j = 0; j < 4; ++j)
            at(p, i, j) = a0 * at(b, 0, j) + a1 * at(b, 1, j) + a2 * at(b, 2, j) + a3 * at(b, 3, j);
    }
    return p;
}

// The inverse and type already match the values, so a new matrix needs no settle().
Matrix::Matrix() : m_(Mat4::identity()), inv_(Mat4::identity()), type_(TypeIdentity) {}

// The kind it was built from is kept: Mesa clears only what is out of date.
void Matrix::loadIdentity() {
    m_ = inv_ = Mat4::identity();
    type_ = TypeIdentity;
    // Geometry bits outlive the reset: after rotate, loadIdentity and translate(0, 0, -5) the
    // flags still hold Rotation, so the matrix sorts as Type3d and is inverted by transposing, not
    // as a bare translation.
    flags_ &= ~(StaleFlags | StaleType | StaleInverse);
}

void Matrix::multiply(const Mat4& m) {
    // Compared as bytes, so a matrix with -0 in place of a 0 does not count as the identity and is
    // multiplied in.
    if (std::memcmp(m.m, Mat4::identity().m, sizeof m.m) == 0) return;
    // StaleFlags makes settle() read the kind from the values. Until then General keeps any
    // following rotate on the full 4x4 product, since m's last row may be anything.
    flags_ |= General | StaleType | StaleInverse | StaleFlags;
    m_ = m_ * m;
}

void Matrix::multiplyAs(const Mat4& m, unsigned kind) {
    // The new kind goes in before the product is chosen. StaleFlags is left as it was: if an
    // earlier multiply set it, the values still decide the kind.
    flags_ |= kind | StaleType | StaleInverse;
    m_ = onlyOf(flags_, Affine) ? affineProduct(m_, m) : m_ * m;
}

void Matrix::translate(float x, float y, float z) {
    float* m = m_.m;
    // Multiplying by a translation on the right changes only the last column. The step is taken in
    // the matrix's own axes: with 2 on the diagonal, x = 3 adds 6 to m[12]. The fourth row is
    // worked out too, for matrices that are not affine.
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
    flags_ |= Translation | StaleType | StaleInverse;
}

void Matrix::rotate(float degrees, float x, float y, float z) {
    if (degrees == 0) return;
    const auto radians = static_cast<float>(degrees * kPi / 180.0);
    const float s = sine(radians), c = cosine(radians);
    Mat4 r = Mat4::identity();
    // About a coordinate axis only the turned plane's four entries change: (i, j) turns i to j.
    const auto plane = [&](int i, int j, bool negative) {
        at(r, i, i) = c;
        at(r, j, j) = c;
        // A negative axis turns the other way, which swaps the signs of the two sines and leaves
        // the cosines alone.
        at(r, i, j) = negative ? s : -s;
        at(r, j, i) = negative ? -s : s;
    };
    if (x == 0 && y == 0 && z != 0) {
        // Only the axis's sign matters here, so (0, 0, 5) turns exactly as (0, 0, 1) does, with no
        // rounding from normalising it.
        plane(0, 1, z < 0);
    } else if (x == 0 && z == 0 && y != 0) {
        // A right-handed turn about y takes z towards x, hence (2, 0): entry (0, 2) gets s and
        // entry (2, 0) gets -s.
        plane(2, 0, y < 0);
    } else if (y == 0 && z == 0 && x != 0) {
        plane(1, 2, x < 0);
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        // The axis (0, 0, 0) ends up here too, and returning now avoids dividing by its length.
        // Neither values nor flags have changed yet.
        if (length <= 1.0e-4f) return;
        x /= length, y /= length, z /= length;
        const float k = 1.0f - c;
        // The axis-angle formula on the unit axis. A turn of 120 degrees about (1, 1, 1) has c =
        // -0.5 and k = 1.5, which gives about 0 on the diagonal and about 1 at (1, 0), (2, 1) and
        // (0, 2): x goes to y, y to z and z to x.
        at(r, 0, 0) = k * (x * x) + c;
        at(r, 0, 1) = k * (x * y) - z * s;
        at(r, 0, 2) = k * (z * x) + y * s;
        at(r, 1, 0) = k * (x * y) + z * s;
        at(r, 1, 1) = k * (y * y) + c;
        at(r, 1, 2) = k * (y * z) - x * s;
        at(r, 2, 0) = k * (z * x) - y * s;
        at(r, 2, 1) = k * (y * z) + x * s;
        at(r, 2, 2) = k * (z * z) + c;
    }
    multiplyAs(r, Rotation);
}

bool Matrix::operator==(const Matrix& o) const {
    // As bytes, 0 and -0 differ and identical NaNs match. Matrices with equal values can still
    // compare unequal if different calls built them, through flags_ or type_.
    return std::memcmp(m_.m, o.m_.m, sizeof m_.m) == 0 &&
           std::memcmp(inv_.m, o.inv_.m, sizeof inv_.m) == 0 && flags_ == o.flags_ &&
           type_ == o.type_;
}

bool Matrix::lengthPreserving() const {
    // Between a multiply and the next settle() General is set, so even a pure rotation gives
    // false.
    return onlyOf(flags_, LengthPreserving);
}

void Matrix::settle() {
    // Sorting comes before inverting, because invert() switches on type_ and reads the geometry
    // bits.
    if (flags_ & StaleType) {
        if (flags_ & StaleFlags)
            sortFromValues();
        else
            sortFromKind();
    }
    if (flags_ & StaleInverse) {
        invert();
        // Cleared even if the inversion failed, so a singular matrix is not tried again until it
        // changes.
        flags_ &= ~StaleInverse;
    }
    flags_ &= ~(StaleFlags | StaleType);
}

// The kind read off the values, after a glMultMatrix: which entries are exactly 0 and 1, and
// within 1e-6 whether the columns are unit, equal in length and a right-handed frame.
void Matrix::sortFromValues() {
    const float* m = m_.m;
    // Bit i stands for m[i]; -0 counts as zero.
    unsigned zero = 0, one = 0;
    for (int i = 0; i < 16; ++i)
        if (m[i] == 0) zero |= 1u << i;
    for (int i : {0, 5, 10, 15})
        if (m[i] == 1) one |= 1u << i;
    const auto has = [&](unsigned zeros, unsigned ones) {
        return (zero & zeros) == zeros && (one & ones) == ones;
    };
    constexpr unsigned kLastRow = 1u << 3 | 1u << 7 | 1u << 11;
    constexpr unsigned kNoTranslation = 1u << 12 | 1u << 13 | 1u << 14;
    // The entries that must be 0 for z to pass through untouched, together with m[10] and m[15]
    // being 1.
    constexpr unsigned kZ2d = kLastRow | 1u << 2 | 1u << 6 | 1u << 8 | 1u << 9 | 1u << 14;
    constexpr unsigned kNoRotation = 1u << 1 | 1u << 4;
    constexpr unsigned kDiagonal3d = kLastRow | kNoRotation | 1u << 2 | 1u << 6 | 1u << 8 | 1u << 9;
    // Whatever the calls recorded is dropped, Singular included; invert() sets that again if it
    // still holds.
    flags_ &= ~Geometry;
    if (!has(kNoTranslation, 0)) flags_ |= Translation;
    // Differences are squared before the comparison, so the bound is 1e-12 and needs no absolute
    // value.
    const float e = square(1e-6f);
    // The tests run from the narrowest pattern to the widest. The identity would also pass the
    // ones below, so the order decides the type.
    if (zero == (kZ2d | kNoRotation | kNoTranslation) &&
        one == (1u | 1u << 5 | 1u << 10 | 1u << 15)) {
        type_ = TypeIdentity;
    } else if (has(kZ2d | kNoRotation, 1u << 10 | 1u << 15)) {
        type_ = Type2dNoRotation;
        if (!has(0, 1u | 1u << 5)) flags_ |= GeneralScale;
    } else if (has(kZ2d, 1u << 10 | 1u << 15)) {
        // The squared lengths of the first two columns, then their dot product, which is 0 when
        // they are perpendicular.
        const float mm = m[0] * m[0] + m[1] * m[1], m4m4 = m[4] * m[4] + m[5] * m[5];
        const float mm4 = m[0] * m[4] + m[1] * m[5];
        type_ = Type2d;
        if (square(mm - 1) > e || square(m4m4 - 1) > e) flags_ |= GeneralScale;
        flags_ |= square(mm4) > e ? General3d : Rotation;
    } else if (has(kDiagonal3d, 1u << 15)) {
        type_ = Type3dNoRotation;
        // A matrix that only moves along z also lands here: m[14] is not 0, the diagonal is all 1,
        // and it keeps Translation alone.
        if (square(m[0] - m[5]) < e && square(m[0] - m[10]) < e) {
            if (square(m[0] - 1.0f) > e) flags_ |= UniformScale;
        } else {
            flags_ |= GeneralScale;
        }
    } else if (has(kLastRow, 1u << 15)) {
        const auto column = [&](int c) { return Vec3{m[4 * c], m[4 * c + 1], m[4 * c + 2]}; };
        const auto dotXyz = [](const Vec3& a, const Vec3& b) {
            return a.x * b.x + a.y * b.y + a.z * b.z;
        };
        const Vec3 c0 = column(0), c1 = column(1), c2 = column(2);
        const float l1 = dotXyz(c0, c0), l2 = dotXyz(c1, c1), l3 = dotXyz(c2, c2);
        const float d1 = dotXyz(c0, c1);
        type_ = Type3d;
        if (square(l1 - l2) < e && square(l1 - l3) < e) {
            if (square(l1 - 1.0f) > e) flags_ |= UniformScale;
        } else {
            flags_ |= GeneralScale;
        }
        if (square(d1) < e) {
            // In a right-handed unit frame the third column is the cross product of the first two.
            // A mirrored frame fails this, and so does a rotation scaled by 2, whose cross product
            // has length 4 against a column of length 2; both become General3d and are inverted by
            // cofactors.
            const Vec3 off = cross(c0, c1) - c2;
            flags_ |= dotXyz(off, off) < e ? Rotation : General3d;
        } else {
            flags_ |= General3d;
        }
    } else if (has(1u << 1 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 6 | 1u << 7 | 1u << 12 | 1u << 13 |
                       1u << 15,
                   0) &&
               m[11] == -1.0f) {
        type_ = TypePerspective;
        // The last row is not 0 0 0 1, so General keeps the matrix off the affine product.
        flags_ |= General;
    } else {
        type_ = TypeGeneral;
        flags_ |= General;
    }
}

// The class taken from the kind, when the calls that built the matrix tell it.
void Matrix::sortFromKind() {
    const float* m = m_.m;
    if (onlyOf(flags_, 0)) {
        type_ = TypeIdentity;
    } else if (onlyOf(flags_, Translation | UniformScale | GeneralScale)) {
        // translate(3, 4, 0) leaves z alone and is 2d; translate(0, 0, -5) is 3d.
        type_ = m[10] == 1.0f && m[14] == 0.0f ? Type2dNoRotation : Type3dNoRotation;
    } else if (onlyOf(flags_, Affine)) {
        const bool flat = m[8] == 0.0f && m[9] == 0.0f && m[2] == 0.0f && m[6] == 0.0f &&
                          m[10] == 1.0f && m[14] == 0.0f;
        type_ = flat ? Type2d : Type3d;
    } else if (m[4] == 0.0f && m[12] == 0.0f && m[1] == 0.0f && m[13] == 0.0f && m[2] == 0.0f &&
               m[6] == 0.0f && m[3] == 0.0f && m[7] == 0.0f && m[11] == -1.0f && m[15] == 0.0f) {
        type_ = TypePerspective;
    } else {
        // A perspective matrix translated by -5 along z arrives here, since its m[15] becomes 5.
        type_ = TypeGeneral;
    }
}

namespace {

// The translation column of an inverse whose upper 3x3 is already in place.
void invertTranslation(const Mat4& in, Mat4& out) {
    // Undoing v -> A v + t takes A^-1 v - A^-1 t, so each entry is minus a row of A^-1 dotted with
    // t.
    for (int r = 0; r < 3; ++r)
        at(out, r, 3) = -(at(in, 0, 3) * at(out, r, 0) + at(in, 1, 3) * at(out, r, 1) +
                          at(in, 2, 3) * at(out, r, 2));
}

// An affine matrix of any kind: cofactors over the determinant, whose positive and negative
// terms are summed apart.
bool invertAffine(const Mat4& in, Mat4& out) {
    const auto a = [&](int r, int c) { return at(in, r, c); };
    float positive = 0, negative = 0;
    for (float t :
         {a(0, 0) * a(1, 1) * a(2, 2), a(1, 0) * a(2, 1) * a(0, 2), a(2, 0) * a(0, 1) * a(1, 2),
          -a(2, 0) * a(1, 1) * a(0, 2), -a(1, 0) * a(0, 1) * a(2, 2), -a(0, 0) * a(2, 1) * a(1, 2)})
        (t >= 0.0f ? positive : negative) += t;
    float det = positive + negative;
    // Three perpendicular axes shrunk to 1e-9 have a determinant of 1e-27 and count as singular
    // here. `out` is not yet touched.
    if (std::fabs(det) < 1e-25f) return false;
    det = 1.0f / det;
    at(out, 0, 0) = (a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2)) * det;
    at(out, 0, 1) = -(a(0, 1) * a(2, 2) - a(2, 1) * a(0, 2)) * det;
    at(out, 0, 2) = (a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2)) * det;
    at(out, 1, 0) = -(a(1, 0) * a(2, 2) - a(2, 0) * a(1, 2)) * det;
    at(out, 1, 1) = (a(0, 0) * a(2, 2) - a(2, 0) * a(0, 2)) * det;
    at(out, 1, 2) = -(a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2)) * det;
    at(out, 2, 0) = (a(1, 0) * a(2, 1) - a(2, 0) * a(1, 1)) * det;
    at(out, 2, 1) = -(a(0, 0) * a(2, 1) - a(2, 0) * a(0, 1)) * det;
    at(out, 2, 2) = (a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1)) * det;
    invertTranslation(in, out);
    return true;
}

// Rotations, translations and uniform scales: the transpose, scaled.
bool invertAnglePreserving(const Mat4& in, Mat4& out, unsigned flags) {
    if (!(flags & (UniformScale | Rotation))) {
        out = Mat4::identity();
        for (int r = 0; r < 3; ++r)
            at(out, r, 3) = -at(in, r, 3);
        return true;
    }
    float scale = 1;
    if (flags & UniformScale) {
        // A row of s R has length s, so this is s squared. Dividing the transpose by it gives the
        // inverse: for s = 2, a quarter of 2 R^T is R^T / 2.
        scale =
            at(in, 0, 0) * at(in, 0, 0) + at(in, 0, 1) * at(in, 0, 1) + at(in, 0, 2) * at(in, 0, 2);
        if (scale == 0.0f) return false;
        scale = 1.0f / scale;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            at(out, r, c) = flags & UniformScale ? scale * at(in, c, r) : at(in, c, r);
    if (flags & Translation)
        invertTranslation(in, out);
    else
        at(out, 0, 3) = at(out, 1, 3) = at(out, 2, 3) = 0;
    return true;
}

// Scales and translations along the axes: `n` diagonal entries inverted.
bool invertDiagonal(const Mat4& in, Mat4& out, unsigned flags, int n) {
    // Every entry is checked before `out` is written. With `n` 2, z keeps its 1 and its zero
    // translation.
    for (int i = 0; i < n; ++i)
        if (at(in, i, i) == 0) return false;
    out = Mat4::identity();
    for (int i = 0; i < n; ++i)
        at(out, i, i) = 1.0f / at(in, i, i);
    if (flags & Translation)
        for (int i = 0; i < n; ++i)
            at(out, i, 3) = -(at(in, i, 3) * at(out, i, i));
    return true;
}

// Any matrix: the adjugate over the determinant. The programs never make one (it takes a
// projection on the modelview stack); there Mesa eliminates with pivoting, which may differ in
// the last bits.
bool invertGeneral(const Mat4& in, Mat4& out) {
    const float* m = in.m;
    const auto minor = [&](int r0, int r1, int r2, int c0, int c1, int c2) {
        const auto e = [&](int r, int c) { return m[c * 4 + r]; };
        return e(r0, c0) * (e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1)) -
               e(r0, c1) * (e(r1, c0) * e(r2, c2) - e(r1, c2) * e(r2, c0)) +
               e(r0, c2) * (e(r1, c0) * e(r2, c1) - e(r1, c1) * e(r2, c0));
    };
    Mat4 adj;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            int rs[3], cs[3];
            for (int k = 0, i = 0, j = 0; k < 4; ++k) {
                // Leaving out row c and column r, not row r and column c, transposes the cofactors
                // into the adjugate. Entry (0, 1) uses rows 0, 2, 3 and columns 1, 2, 3.
                if (k != c) rs[i++] = k;
                if (k != r) cs[j++] = k;
            }
            const float sign = (r + c) % 2 == 0 ? 1.0f : -1.0f;
            at(adj, r, c) = sign * minor(rs[0], rs[1], rs[2], cs[0], cs[1], cs[2]);
        }
    float det = 0;
    // Row 0 times the adjugate's column 0 is the expansion of the determinant along row 0.
    for (int c = 0; c < 4; ++c)
        det += at(in, 0, c) * at(adj, c, 0);
    // An overflowed or NaN determinant counts as singular too.
    if (det == 0 || !std::isfinite(det)) return false;
    for (float& v : adj.m)
        v /= det;
    out = adj;
    return true;
}

} // namespace

void Matrix::invert() {
    bool ok;
    switch (type_) {
    case TypeIdentity:
        inv_ = Mat4::identity();
        ok = true;
        break;
    case Type3dNoRotation:
        ok = invertDiagonal(m_, inv_, flags_, 3);
        break;
    case Type2dNoRotation:
        ok = invertDiagonal(m_, inv_, flags_, 2);
        break;
    case Type2d:
    case Type3d:
        // A single General3d or GeneralScale bit rules out the transpose, since the columns may be
        // skewed or unequal in length.
        ok = onlyOf(flags_, AnglePreserving) ? invertAnglePreserving(m_, inv_, flags_)
                                             : invertAffine(m_, inv_);
        break;
    default:
        ok = invertGeneral(m_, inv_);
        break;
    }
    if (ok) {
        flags_ &= ~Singular;
    } else {
        flags_ |= Singular;
        // With the identity as its inverse, a singular matrix passes normals through unchanged.
        inv_ = Mat4::identity();
    }
}

Mat4 product(const Matrix& a, const Matrix& b) {
    // Both matrices must be affine. A perspective projection carries General and so takes the full
    // product.
    return onlyOf(a.flags_ | b.flags_, Affine) ? affineProduct(a.m_, b.m_) : a.m_ * b.m_;
}

bool perspective(double fovyDegrees, double aspect, double zNear, double zFar, Mat4& m) {
    const double half = fovyDegrees / 2 * kPi / 180;
    const double depth = zFar - zNear;
    const double s = sine(half);
    // Tested before the divisions and before m is written.
    if (depth == 0 || s == 0 || aspect == 0) return false;
    // The cotangent of half the angle: 90 degrees gives 1, and an aspect of 2 then makes m[0] 0.5.
    const double f = cosine(half) / s;
    m = Mat4::identity();
    m.m[0] = static_cast<float>(f / aspect);
    m.m[5] = static_cast<float>(f);
    // With zNear 1 and zFar 3 this is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1 and z = -3
    // gives 3 / 3 = 1, the two ends of the depth range. m[11] makes w equal to -z.
    m.m[10] = static_cast<float>(-(zFar + zNear) / depth);
    m.m[11] = -1;
    m.m[14] = static_cast<float>(-2 * zNear * zFar / depth);
    m.m[15] = 0;
    return true;
}

namespace {

// GLU's own normalisation: divided by the length, which is rounded from double.
Vec3 unit(const Vec3& v) {
    const auto r =
        static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
    if (r == 0) return v;
    return {v.x / r, v.y / r, v.z / r};
}

} // namespace

Mat4 lookAtRotation(const double eye[3], const double centre[3], const double up[3]) {
    // The subtraction is done in double and then rounded, which keeps a small offset between two
    // large coordinates.
    const Vec3 f =
        unit({static_cast<float>(centre[0] - eye[0]), static_cast<float>(centre[1] - eye[1]),
              static_cast<float>(centre[2] - eye[2])});
    // up need not be perpendicular to f, so their cross product has to be normalised; s and f are
    // then perpendicular unit vectors, and u needs no normalising.
    const Vec3 s = unit(cross(
        f, {static_cast<float>(up[0]), static_cast<float>(up[1]), static_cast<float>(up[2])}));
    const Vec3 u = cross(s, f);
    Mat4 r = Mat4::identity();
    // The rows are the viewer's right, up and backward axes. From (0, 0, 5) towards the origin
    // with up (0, 1, 0), f is (0, 0, -1), s is (1, 0, 0) and u is (0, 1, 0): the identity.
    r.m[0] = s.x, r.m[4] = s.y, r.m[8] = s.z;
    r.m[1] = u.x, r.m[5] = u.y, r.m[9] = u.z;
    r.m[2] = -f.x, r.m[6] = -f.y, r.m[10] = -f.z;
    return r;
}

Mat3 normalMatrix(const Matrix& a) {
    const float* inv = a.inverse().m;
    Mat3 n;
    // Reading the column-major inverse as row-major does the transposing: n.m[1], row 0 column 1,
    // is inv[1], row 1 column 0.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            n.m[r * 3 + c] = inv[r * 4 + c];
    return n;
}

} // namespace gl11
