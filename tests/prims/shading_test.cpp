// NorM, MatC and posit through the recording GL layer.
#include "recorded.h"

#include <cmath>

using namespace prims_test;

namespace {

// Checks the small shading helpers by what they hand to GL or return. NorM and MatC run once per
// table row against a freshly reset recorder, and their calls are compared in number, kind and
// value; posit is checked through its return value alone.
struct NormCase {
    const char* what;
    float in[3];
    V3 out;
};

// The last three rows have squares outside the normal single-precision range: 1e-30 squared is
// 1e-60, which becomes 0, and 3e38 squared exceeds the largest float. A unit normal is still due;
// the zero vector alone stays zero.
const NormCase kNorms[] = {
    {"scaled", {0, 3, 4}, {0, 0.6, 0.8}},
    {"axis", {2, 0, 0}, {1, 0, 0}},
    {"short negative", {-0.001f, 0, 0}, {-1, 0, 0}},
    {"zero stays zero", {0, 0, 0}, {0, 0, 0}},
    {"square sum underflows to zero", {1e-30f, 0, -1e-30f}, {0.7071068, 0, -0.7071068}},
    {"square sum subnormal", {3e-22f, 0, 0}, {1, 0, 0}},
    {"square sum overflows", {3e38f, 3e38f, 0}, {0.7071068, 0.7071068, 0}},
};

TEST(prims_NorM, EmitsOneNormalisedNormal) {
    for (const NormCase& c : kNorms) {
        SCOPED_TRACE(c.what);
        glrec::reset();
        NorM(c.in[0], c.in[1], c.in[2]);
        ASSERT_EQ(glrec::calls().size(), 1u);
        const glrec::Call& k = glrec::calls()[0];
        ASSERT_EQ(k.op, glrec::Op::Normal);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(k.f[i]));
        expectNear({k.f[0], k.f[1], k.f[2]}, c.out, 1e-6);
    }
}

struct MatCase {
    float rgb[3];
    V3 diffuse; // also the ambient
    V3 specular;
};

// Diffuse is half the colour and specular two thirds of it: 0.75 gives 0.375 and 0.5.
const MatCase kMats[] = {
    {{0.4f, 0.75f, 0.65f}, {0.2, 0.375, 0.325}, {0.26667, 0.5, 0.43333}},
    {{1, 1, 1}, {0.5, 0.5, 0.5}, {0.66667, 0.66667, 0.66667}},
};

TEST(prims_MatC, SetsDiffuseSpecularAmbientOnFrontOnly) {
    for (const MatCase& c : kMats) {
        glrec::reset();
        MatC(c.rgb[0], c.rgb[1], c.rgb[2]);
        const auto& calls = glrec::calls();
        ASSERT_EQ(calls.size(), 3u) << glrec::dump();
        const unsigned pnames[3] = {GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT};
        const V3 want[3] = {c.diffuse, c.specular, c.diffuse};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[i].op, glrec::Op::Material);
            EXPECT_EQ(calls[i].e[0], unsigned(GL_FRONT));
            EXPECT_EQ(calls[i].e[1], pnames[i]);
            expectNear({calls[i].f[0], calls[i].f[1], calls[i].f[2]}, want[i], 5e-6);
            EXPECT_EQ(calls[i].f[3], 1.0);
        }
    }
}

TEST(prims_posit, ClampsAtPositiveZero) {
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0}, {-0.0f, 0}, {0.3f, 0.3f}, {1e-30f, 1e-30f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const float got = posit(c.in);
        EXPECT_EQ(got, c.out);
        // -0.0f compares equal to 0, so the check above accepts either zero and the sign bit needs
        // its own.
        EXPECT_FALSE(std::signbit(got));
    }
}

} // namespace
