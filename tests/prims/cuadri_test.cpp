// cuadri in both draw modes, its corners with texture coordinates while faceTexCoords is on and
// bare while it is off.
#include "recorded.h"

using namespace prims_test;

// Draws one four-cornered face per mode and checks the recorded GL calls, first with texture
// coordinates on, then off. Each test sets faceTexCoords itself, so neither depends on what the
// other left, and clears the recording before every draw.
int wiref = -1;

namespace {

const Point kCorners[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};

// A failed ASSERT leaves only this helper; the caller's loop goes on to the next corner.
void expectCorner(const glrec::Call& v, const Point& c) {
    ASSERT_EQ(v.op, glrec::Op::Vertex);
    EXPECT_EQ(v.f[0], c.x);
    EXPECT_EQ(v.f[1], c.y);
    EXPECT_EQ(v.f[2], c.z);
}

TEST(Cuadri, OneFaceWithATexCoordBeforeEachCornerWhileTheyAreOn) {
    // Expected pairs in corner order, going round the unit square from (0, 0).
    const double st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    faceTexCoords(true);
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.wiref);
        wiref = m.wiref;
        glrec::reset();
        cuadri(&kCorners[0], &kCorners[1], &kCorners[2], &kCorners[3]);
        EXPECT_EQ(glrec::count(glrec::Op::Normal), 0u);
        const auto blocks = glrec::blocks();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].mode, m.prim);
        const auto& in = blocks[0].inside;
        ASSERT_EQ(in.size(), 8u) << glrec::dump();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Even entries are texture coordinates and odd ones corners: corner 2 has its pair at
            // entry 4 and its vertex at entry 5.
            ASSERT_EQ(in[2 * i].op, glrec::Op::TexCoord);
            EXPECT_EQ(in[2 * i].f[0], st[i][0]);
            EXPECT_EQ(in[2 * i].f[1], st[i][1]);
            expectCorner(in[2 * i + 1], kCorners[i]);
        }
        EXPECT_EQ(glrec::calls().back().op, glrec::Op::End);
    }
}

TEST(Cuadri, OneFaceOfBareCornersWhileTheyAreOff) {
    faceTexCoords(false);
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.wiref);
        wiref = m.wiref;
        glrec::reset();
        cuadri(&kCorners[0], &kCorners[1], &kCorners[2], &kCorners[3]);
        const auto blocks = glrec::blocks();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].mode, m.prim);
        const auto& in = blocks[0].inside;
        ASSERT_EQ(in.size(), 4u) << glrec::dump();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            expectCorner(in[i], kCorners[i]);
        }
        // Four vertices plus Begin and End, so nothing else was sent.
        EXPECT_EQ(glrec::calls().size(), 6u);
    }
}

} // namespace
