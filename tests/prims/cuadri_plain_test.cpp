// cuadri of the untextured builds, in both draw modes.
#include "recorded.h"

using namespace prims_test;

// Sets wiref to each mode's value, draws one face and checks the recorded GL calls: a single block
// of the mode's primitive holding the four corners in the order given.
int wiref = -1;

namespace {

TEST(prims_cuadri_plain, OneFaceOfBareCorners) {
    const Point c[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.wiref);
        wiref = m.wiref;
        glrec::reset();
        cuadri(&c[0], &c[1], &c[2], &c[3]);
        const auto blocks = glrec::blocks();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].mode, m.prim);
        const auto& in = blocks[0].inside;
        ASSERT_EQ(in.size(), 4u) << glrec::dump();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(in[i].op, glrec::Op::Vertex);
            EXPECT_EQ(in[i].f[0], c[i].x);
            EXPECT_EQ(in[i].f[1], c[i].y);
            EXPECT_EQ(in[i].f[2], c[i].z);
        }
        // Begin, four vertices and End make six, so no normal or texture coordinate was sent, even
        // outside the block.
        EXPECT_EQ(glrec::calls().size(), 6u);
    }
}

} // namespace
