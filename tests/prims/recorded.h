// Reading the recorded GL stream of the primitives: corners with their normals, and the modes.
#pragma once
#include "glrec.h"
#include "prims.h"

#include <GL/gl.h>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace prims_test {

using V3 = std::array<double, 3>;

struct Corner {
    V3 n; // the normal emitted right before the vertex
    V3 v;
};

// The corners of a shape's block: each vertex must follow its own normal.
inline std::vector<Corner> corners(const glrec::Block& b) {
    std::vector<Corner> out;
    for (std::size_t i = 0; i < b.inside.size(); ++i) {
        const glrec::Call& c = b.inside[i];
        if (c.op != glrec::Op::Vertex) continue;
        if (i == 0 || b.inside[i - 1].op != glrec::Op::Normal) {
            ADD_FAILURE() << "vertex " << i << " without its own normal";
            continue;
        }
        const double* n = b.inside[i - 1].f;
        out.push_back({{n[0], n[1], n[2]}, {c.f[0], c.f[1], c.f[2]}});
    }
    return out;
}

inline void expectNear(const V3& got, const V3& want, double tol = 5e-5) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

// The two draw modes: wiref and the primitive type it selects.
struct Mode {
    int wiref;
    unsigned prim;
};
inline const Mode kModes[] = {{-1, GL_QUADS}, {1, GL_LINE_STRIP}};

} // namespace prims_test
