// kendo_plain's frame: camera without bob, no lights of its own, the five-faced room.
#include "frame.h"
#include "glrec.h"
#include "in_process.h"
#include "placed.h"
#include "program.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>

using glrec::Call;
using glrec::Op;

namespace {

void start() {
    program::runMain();
    glrec::reset();
}

TEST(PlainFrame, ProjectionAndCameraHaveNoBob) {
    start();
    SVY = 0.03f;
    SZ = 2;
    display();
    auto p = glrec::only(Op::Perspective).at(0);
    EXPECT_NEAR(p.f[0], 55, 1e-6);
    EXPECT_NEAR(p.f[1], 1.5, 1e-6);
    EXPECT_EQ(p.f[2], 2);
    EXPECT_EQ(p.f[3], 50);
    auto l = glrec::only(Op::LookAt).at(0);
    const double expected[6] = {-5 * std::sin(-0.5), 1, 2 - 5 * std::cos(-0.5), 0, 0.5, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(l.f[i], expected[i], 1e-5) << i;
    // The figure still bobs; only the camera ignores it.
    auto t = glrec::only(Op::Translate).at(0);
    EXPECT_NEAR(t.f[1], 0.03, 1e-6);
}

TEST(PlainFrame, SetsNoLightsAndNoTextures) {
    start();
    display();
    EXPECT_EQ(glrec::count(Op::Light), 0u);
    EXPECT_EQ(glrec::count(Op::BindTexture), 0u);
    EXPECT_EQ(glrec::count(Op::TexCoord), 0u);
    EXPECT_EQ(glrec::count(Op::Swap), 1u);
}

TEST(PlainFrame, RoomOfFiveFacesWithItsOwnNormals) {
    start();
    display();
    auto b = glrec::blocks();
    ASSERT_GT(b.size(), 5u);
    // Normals as given to the room, normalised: the z = 8 and x = 8 walls lean upward.
    const float normals[5][3] = {
        {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-0.70711f, 0.70711f, 0}};
    const float first[5][3] = {{-8, -2, -8}, {-8, 2, -8}, {-8, 2, -8}, {8, 2, 8}, {8, 2, 8}};
    auto c = glrec::calls();
    long at = 0;
    for (int f = 0; f < 5; ++f) {
        at = glrec::find(Op::Begin, static_cast<std::size_t>(at));
        ASSERT_GE(at, 1);
        EXPECT_EQ(c[at].e[0], unsigned(GL_LINE_STRIP)) << f;
        ASSERT_EQ(c[at - 1].op, Op::Normal) << f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c[at - 1].f[k], normals[f][k], 1e-4) << f;
            EXPECT_EQ(c[at + 1].f[k], first[f][k]) << f;
        }
        EXPECT_EQ(b[f].vertices(), 4u);
        ++at;
    }
    // Colours: floor, wall z = -8 (kept by x = -8), wall z = 8 (kept by x = 8).
    auto m = glrec::only(Op::Material);
    ASSERT_GE(m.size(), 9u);
    const float diffuse[3][3] = {{0.2f, 0.15f, 0}, {0.05f, 0.075f, 0.05f}, {0.075f, 0.05f, 0.05f}};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[3 * k].f[j], diffuse[k][j], 1e-6);
}

} // namespace
