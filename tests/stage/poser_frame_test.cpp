// kendo_poser's frame: the camera circling the origin low, four walls and no floor.
#include "frame.h"
#include "glrec.h"
#include "in_process.h"
#include "poser.h"
#include "program.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>

using glrec::Op;

namespace {

TEST(PoserFrame, CameraCirclesTheOriginAtHeightPointThree) {
    const float angles[] = {0.5f, 0.0f, 1.5f, -2.0f};
    for (float a : angles) {
        program::runMain();
        r = a;
        glrec::reset();
        display();
        auto p = glrec::only(Op::Perspective).at(0);
        EXPECT_NEAR(p.f[0], 50, 1e-6);
        EXPECT_EQ(p.f[2], 0.5);
        EXPECT_EQ(p.f[3], 100);
        auto l = glrec::only(Op::LookAt).at(0);
        const double expected[9] = {5 * std::cos(a), 0.3, 5 * std::sin(a), 0, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(l.f[i], expected[i], 1e-5) << a << " " << i;
    }
}

TEST(PoserFrame, FourWallsNoFloorNoPlacementNoLights) {
    program::runMain();
    display();
    auto c = glrec::calls();
    long first = glrec::find(Op::Begin);
    ASSERT_GE(first, 2);
    // The first face is the wall z = -8 with its colour (0.1, 0.15, 0.1).
    EXPECT_EQ(c[first + 1].f[1], 2);
    EXPECT_EQ(c[first + 1].f[2], -8);
    auto m = glrec::only(Op::Material).at(0);
    EXPECT_NEAR(m.f[1], 0.075, 1e-6);
    // Four wall quads, then straight to the figure's upper arm.
    auto b = glrec::blocks();
    ASSERT_GT(b.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b[i].vertices(), 4u) << i;
    EXPECT_EQ(b[4].vertices(), 24u);
    EXPECT_EQ(glrec::count(Op::Translate), 0u);
    EXPECT_EQ(glrec::count(Op::Rotate), 0u);
    EXPECT_EQ(glrec::count(Op::Light), 0u);
    EXPECT_EQ(glrec::count(Op::TexCoord), 0u);
}

} // namespace
