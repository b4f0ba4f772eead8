// The layer's transforms: glRotatef, gluPerspective, gluLookAt and the normal matrix, by what
// they do to points and directions, the inverse each kind of matrix gets, and the sine and
// cosine the browser's build computes.
#include "math3d.h"
#include "trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

using namespace gl11;

namespace {

Vec4 point(float x, float y, float z) {
    return {x, y, z, 1};
}

void expectNear(const Vec4& got, const Vec4& want, float tol = 1e-6f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
    EXPECT_NEAR(got.w, want.w, tol);
}

Matrix turned(float degrees, float x, float y, float z) {
    Matrix m;
    m.rotate(degrees, x, y, z);
    return m;
}

// The camera of gluLookAt, as the entry point builds it.
Matrix camera(const double eye[3], const double centre[3], const double up[3]) {
    Matrix m;
    m.multiply(lookAtRotation(eye, centre, up));
    m.translate(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                static_cast<float>(-eye[2]));
    return m;
}

struct Turn {
    const char* what;
    float degrees, axis[3];
    Vec4 in, out;
};

const Turn kTurns[] = {
    {"x to y about z", 90, {0, 0, 1}, point(1, 0, 0), point(0, 1, 0)},
    {"y to z about x", 90, {1, 0, 0}, point(0, 1, 0), point(0, 0, 1)},
    {"z to x about y", 90, {0, 1, 0}, point(0, 0, 1), point(1, 0, 0)},
    {"about -z turns the other way", 90, {0, 0, -1}, point(1, 0, 0), point(0, -1, 0)},
    {"axis length does not matter", 90, {0, 2.5f, 0}, point(0, 0, 1), point(1, 0, 0)},
    {"a third of a turn about the diagonal", 120, {1, 1, 1}, point(1, 0, 0), point(0, 1, 0)},
    {"a point on the axis stays", 73, {1, 2, 3}, point(2, 4, 6), point(2, 4, 6)},
    {"zero axis: no turn", 45, {0, 0, 0}, point(1, 2, 3), point(1, 2, 3)},
};

} // namespace

TEST(gl11_math, RotationTurnsCounterClockwiseAboutItsAxis) {
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(t.what);
        expectNear(turned(t.degrees, t.axis[0], t.axis[1], t.axis[2]).values() * t.in, t.out,
                   2e-6f);
    }
}

TEST(gl11_math, RotationAboutAnAxisKeepsThatAxisExact) {
    const Mat4 r = turned(37.5f, 0, 1, 0).values();
    EXPECT_EQ(r.m[5], 1.f);
    for (int i : {1, 4, 6, 9, 3, 7, 11, 12, 13, 14})
        EXPECT_EQ(r.m[i], 0.f) << i;
}

TEST(gl11_math, PerspectiveMapsTheFrustumOntoTheCube) {
    Mat4 p;
    ASSERT_TRUE(perspective(90, 2, 1, 3, p));
    const auto ndc = [&](Vec4 v) {
        const Vec4 c = p * v;
        return Vec4{c.x / c.w, c.y / c.w, c.z / c.w, 1};
    };
    expectNear(ndc(point(0, 0, -1)), {0, 0, -1, 1});
    expectNear(ndc(point(0, 0, -3)), {0, 0, 1, 1});
    expectNear(ndc(point(2, 1, -1)), {1, 1, -1, 1}); // the near plane's corner: 2 wide, 1 high
    expectNear(ndc(point(-6, -3, -3)), {-1, -1, 1, 1});
}

TEST(gl11_math, PerspectiveRefusesWhatGluRefuses) {
    Mat4 p = Mat4::identity();
    EXPECT_FALSE(perspective(60, 1.5, 2, 2, p));
    EXPECT_FALSE(perspective(60, 0, 1, 10, p));
    EXPECT_FALSE(perspective(0, 1.5, 1, 10, p));
    EXPECT_EQ(p.m[0], 1.f);
}

TEST(gl11_math, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
    const double eye[3] = {5, 0, 0}, centre[3] = {0, 0, 0}, up[3] = {0, 3, 0};
    const Mat4 v = camera(eye, centre, up).values();
    expectNear(v * point(5, 0, 0), point(0, 0, 0));
    expectNear(v * point(0, 0, 0), point(0, 0, -5));
    expectNear(v * point(5, 1, 0), point(0, 1, 0));  // up stays up
    expectNear(v * point(5, 0, -1), point(1, 0, 0)); // looking along -x, -z is to the right
}

// GLU does not refuse an up along the line of sight: its side and up rows come out zero.
TEST(gl11_math, LookAtAlongUpLeavesNoSideDirection) {
    const double eye[3] = {0, 4, 0}, centre[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    const Mat4 r = lookAtRotation(eye, centre, up);
    for (int i : {0, 4, 8, 1, 5, 9})
        EXPECT_EQ(r.m[i], 0.f) << i;
    EXPECT_EQ(r.m[6], 1.f); // still looking down -y
}

// Whatever the matrix does to a surface, the transformed normal stays perpendicular to it.
TEST(gl11_math, NormalMatrixKeepsNormalsPerpendicular) {
    Mat4 shear = Mat4::identity();
    shear.m[4] = 0.7f;  // x += 0.7 y
    shear.m[0] = 2.5f;  // and x stretched
    shear.m[10] = 0.5f; // z squashed
    Matrix m;
    m.translate(1, -2, 3);
    m.rotate(30, 1, 2, 0);
    m.multiply(shear);
    m.settle();
    const Vec3 tangents[2] = {{1, 1, 0}, {0, 1, -1}};
    const Vec3 n = cross(tangents[0], tangents[1]);
    const Vec3 nEye = normalMatrix(m) * n;
    for (const Vec3& t : tangents) {
        const Vec4 te = m.values() * Vec4{t.x, t.y, t.z, 0};
        EXPECT_NEAR(dot({te.x, te.y, te.z}, nEye), 0, 1e-5);
    }
    Matrix turn = turned(90, 0, 0, 1);
    turn.translate(4, 5, 6);
    turn.settle();
    EXPECT_NEAR((normalMatrix(turn) * Vec3{1, 0, 0}).y, 1, 1e-6);
}

// Built from turns and moves, a matrix inverts as its transpose, to the bit, though its columns
// are unit only to rounding; so does a camera, whose kind is read off its values. A shear is
// inverted in full, and a flattening matrix has no inverse (the identity stands in).
TEST(gl11_math, EachKindOfMatrixGetsItsOwnInverse) {
    const auto transposed = [](const Matrix& m) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (m.inverse().m[c * 4 + r] != m.values().m[r * 4 + c]) return false;
        return true;
    };
    Matrix moved = turned(33, 1, 2, 3);
    moved.translate(1, 2, 3);
    moved.rotate(-71, 0, 1, 0);
    moved.settle();
    EXPECT_TRUE(moved.lengthPreserving());
    EXPECT_TRUE(transposed(moved));
    const double eye[3] = {1.3, 2.1, -7.7}, centre[3] = {0.2, 0.5, 0.1}, up[3] = {0, 1, 0};
    Matrix view = camera(eye, centre, up);
    view.settle();
    EXPECT_TRUE(view.lengthPreserving());
    EXPECT_TRUE(transposed(view));

    Mat4 shear = Mat4::identity();
    shear.m[4] = 0.7f;
    Matrix sheared = moved;
    sheared.multiply(shear);
    sheared.settle();
    EXPECT_FALSE(sheared.lengthPreserving());
    const Mat4 one = sheared.values() * sheared.inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(one.m[i], Mat4::identity().m[i], 1e-6) << i;

    Mat4 flat = Mat4::identity();
    flat.m[10] = 0;
    Matrix flattened;
    flattened.multiply(flat);
    flattened.settle();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(flattened.inverse().m[i], Mat4::identity().m[i]) << i;
}

// The browser's sine and cosine against the C library's here, over every 97th float: the same
// bits. Without fused multiply-add and AVX2 glibc takes another variant, a few floats apart.
TEST(gl11_math, SineAndCosineAreGlibcsToTheBit) {
    if (!__builtin_cpu_supports("fma") || !__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "glibc computes sinf and cosf another way without FMA and AVX2";
    long compared = 0, differ = 0;
    for (std::uint64_t u = 0; u < (1ull << 32); u += 97) {
        const auto b = static_cast<std::uint32_t>(u);
        float x;
        std::memcpy(&x, &b, sizeof x);
        if (!std::isfinite(x)) continue;
        ++compared;
        const float s = std::sin(x), c = std::cos(x), ms = glibcSine(x), mc = glibcCosine(x);
        differ += std::memcmp(&s, &ms, sizeof s) != 0 || std::memcmp(&c, &mc, sizeof c) != 0;
    }
    EXPECT_GT(compared, 40000000);
    EXPECT_EQ(differ, 0);
}
