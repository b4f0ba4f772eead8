// cuadri with texture coordinates, in both draw modes.
#include "recorded.h"

using namespace prims_test;

// Draws one cuadri face per draw mode into the recording layer and reads it back as a single block
// of alternating texture coordinates and vertices. wiref selects the primitive type, so each pass
// sets it before resetting the recorder and drawing.
int wiref = -1;

namespace {

TEST(prims_cuadri_tex, OneFaceWithTexCoordsBeforeEachCorner) {
    const Point c[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
    const double st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.wiref);
        wiref = m.wiref;
        glrec::reset();
        cuadri(&c[0], &c[1], &c[2], &c[3]);
        EXPECT_EQ(glrec::count(glrec::Op::Normal), 0u);
        const auto blocks = glrec::blocks();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].mode, m.prim);
        const auto& in = blocks[0].inside;
        ASSERT_EQ(in.size(), 8u) << glrec::dump();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Entry 2i is corner i's texture coordinate and 2i + 1 its vertex, so corner 3 sits at
            // 6 and 7.
            ASSERT_EQ(in[2 * i].op, glrec::Op::TexCoord);
            EXPECT_EQ(in[2 * i].f[0], st[i][0]);
            EXPECT_EQ(in[2 * i].f[1], st[i][1]);
            ASSERT_EQ(in[2 * i + 1].op, glrec::Op::Vertex);
            EXPECT_EQ(in[2 * i + 1].f[0], c[i].x);
            EXPECT_EQ(in[2 * i + 1].f[1], c[i].y);
            EXPECT_EQ(in[2 * i + 1].f[2], c[i].z);
        }
        EXPECT_EQ(glrec::calls().back().op, glrec::Op::End);
    }
}

} // namespace
