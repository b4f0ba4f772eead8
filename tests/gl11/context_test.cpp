// The layer's state machine over a capturing backend: what glBegin/glEnd blocks become, which
// texture a batch samples, when work is handed over, and the calls GL ignores.
#include "capture.h"
#include "context.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace gl11;
using gl11_test::Capture;
using gl11_test::Event;

namespace {

struct gl11_context : ::testing::Test {
    Capture out;
    Context gl{out};

    // One block of n vertices with s = 0, 1, 2, ..., inside the view volume at x = s / 10, or
    // from `from` on at x = s.
    void block(unsigned mode, int n, int from = 1000) {
        gl.begin(mode);
        for (int i = 0; i < n; ++i) {
            gl.texCoord(static_cast<float>(i), 0);
            gl.vertex(static_cast<float>(i) / (i < from ? 10 : 1), 0, 0);
        }
        gl.end();
    }
    // The batches and vertices handed over by the next flush.
    const Event& drawn() {
        out.events.clear();
        gl.flush();
        EXPECT_EQ(out.sequence(), "draw flush");
        return out.events.front();
    }
    std::vector<int> order(const Event& e) {
        std::vector<int> s;
        for (const DrawVertex& v : e.vertices)
            s.push_back(static_cast<int>(v.st[0]));
        return s;
    }
    // A complete 2 by 2 texture bound to a new name.
    unsigned texture() {
        unsigned name = 0;
        gl.genTextures(1, &name);
        gl.bindTexture(GL_TEXTURE_2D, name);
        const unsigned char px[16] = {};
        gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        return name;
    }
};

} // namespace

TEST_F(gl11_context, QuadsInsideTheViewSplitAlongV0V2) {
    block(GL_QUADS, 9); // two quads; the ninth vertex starts a third that never ends
    const Event& e = drawn();
    EXPECT_EQ(order(e), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    ASSERT_EQ(e.batches.size(), 1u);
    EXPECT_EQ(e.batches[0].shape, Shape::Triangles);
    EXPECT_EQ(e.batches[0].count, 12);
}

struct Between {
    const char* what;
    void (*call)(Context&);
    bool sameDraw; // the two blocks are one draw
};

const float kGrey[4] = {0.5f, 0.5f, 0.5f, 1}, kRed[4] = {1, 0, 0, 1};

// What may come between two blocks without ending the draw, as Mesa's own draws do: attributes
// the buffer's vertices already carry (the first block gives a normal, texture coordinates and a
// diffuse colour) and calls that change no state do not; a new attribute or state does.
const Between kBetween[] = {
    {"nothing", [](Context&) {}, true},
    {"a normal", [](Context& g) { g.normal(0, 1, 0); }, true},
    {"a texture coordinate", [](Context& g) { g.texCoord(0.5f, 0.5f); }, true},
    {"a material colour in use", [](Context& g) { g.material(GL_FRONT, GL_DIFFUSE, kRed); }, true},
    {"a push and a pop", [](Context& g) { g.pushMatrix(), g.popMatrix(); }, true},
    {"the identity multiplied in", [](Context& g) { g.multMatrix(Mat4::identity()); }, true},
    {"the matrix mode", [](Context& g) { g.matrixMode(GL_PROJECTION); }, true},
    {"the unpack alignment", [](Context& g) { g.pixelStore(GL_UNPACK_ALIGNMENT, 1); }, true},
    {"a cap already on", [](Context& g) { g.enable(GL_LIGHTING, true); }, true},
    {"the bound texture again", [](Context& g) { g.bindTexture(GL_TEXTURE_2D, 0); }, true},
    {"a light's colour again", [](Context& g) { g.light(GL_LIGHT1, GL_DIFFUSE, kGrey); }, true},
    {"a material colour not in use", [](Context& g) { g.material(GL_FRONT, GL_EMISSION, kRed); },
     false},
    {"a translation by nothing", [](Context& g) { g.translate(0, 0, 0); }, false},
    {"a cap turned on", [](Context& g) { g.enable(GL_DEPTH_TEST, true); }, false},
    {"another texture", [](Context& g) { g.bindTexture(GL_TEXTURE_2D, 7); }, false},
    {"a new light colour", [](Context& g) { g.light(GL_LIGHT1, GL_DIFFUSE, kRed); }, false},
    {"a new hint", [](Context& g) { g.hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }, false},
};

// A quad inside the view drawn with one that reaches outside: in one draw it takes the clipped
// split (v0 v1 v3) (v1 v2 v3) too; in a draw of its own it keeps (v0 v1 v2) (v0 v2 v3).
TEST_F(gl11_context, ADrawReachingOutsideTheViewSplitsAllItsQuadsAlongV1V3) {
    for (const Between& c : kBetween) {
        SCOPED_TRACE(c.what);
        Capture fresh;
        Context g(fresh);
        g.enable(GL_LIGHTING, true);
        g.light(GL_LIGHT1, GL_DIFFUSE, kGrey);
        g.begin(GL_QUADS);
        g.material(GL_FRONT, GL_DIFFUSE, kGrey);
        g.normal(0, 0, 1);
        for (int i = 0; i < 4; ++i) {
            g.texCoord(static_cast<float>(i), 0);
            g.vertex(i / 10.f, 0, 0);
        }
        g.end();
        c.call(g);
        g.matrixMode(GL_MODELVIEW);
        g.begin(GL_QUADS);
        for (int i = 0; i < 4; ++i)
            g.vertex(i == 2 ? 5.f : 0.f, 0, 0);
        g.end();
        g.flush();
        ASSERT_EQ(fresh.events.at(0).what, "draw");
        std::vector<int> first = order(fresh.events[0]);
        first.resize(6);
        EXPECT_EQ(first, c.sameDraw ? (std::vector<int>{0, 1, 3, 1, 2, 3})
                                    : (std::vector<int>{0, 1, 2, 0, 2, 3}));
    }
}

// A primitive longer than a run: each run of 4096 vertices takes its own split.
TEST_F(gl11_context, EachRunOfAQuadPrimitiveTakesItsOwnSplit) {
    gl.begin(GL_QUADS);
    for (int i = 0; i < 4100; ++i) {
        gl.texCoord(static_cast<float>(i % 4), 0);
        gl.vertex(i == 4098 ? 5.f : 0.f, 0, 0);
    }
    gl.end();
    const Event& e = drawn();
    std::vector<int> firstRun(e.vertices.size() > 6 ? 6 : 0), lastQuad(6);
    for (int k = 0; k < 6; ++k) {
        firstRun[k] = static_cast<int>(e.vertices[k].st[0]);
        lastQuad[k] = static_cast<int>(e.vertices[e.vertices.size() - 6 + k].st[0]);
    }
    EXPECT_EQ(firstRun, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(lastQuad, (std::vector<int>{0, 1, 3, 1, 2, 3}));
}

TEST_F(gl11_context, LineStripsBecomeTheirSegments) {
    block(GL_LINE_STRIP, 4);
    block(GL_LINE_STRIP, 1); // a single vertex draws nothing
    const Event& e = drawn();
    EXPECT_EQ(order(e), (std::vector<int>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(e.batches[0].shape, Shape::Lines);
}

TEST_F(gl11_context, FlatShadingTakesEachPrimitivesLastColour) {
    gl.enable(GL_LIGHTING, true);
    gl.enable(GL_LIGHT0, true);
    gl.shadeModel(GL_FLAT);
    const auto lit = [&](unsigned mode, int n) {
        gl.begin(mode);
        for (int i = 0; i < n; ++i) {
            gl.normal(0, 0, static_cast<float>(i) / 4); // brighter at every vertex
            gl.texCoord(static_cast<float>(i), 0);
            gl.vertex(0, 0, 0);
        }
        gl.end();
    };
    lit(GL_QUADS, 4);
    lit(GL_LINE_STRIP, 3);
    const Event& e = drawn();
    const auto red = [&](int k) { return e.vertices[k].rgba[0]; };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(red(k), red(5)) << k; // vertex 3 of the quad closes both triangles
    EXPECT_LT(red(6), red(5));
    EXPECT_EQ(red(6), red(7)); // segment 0 takes vertex 1's colour
    EXPECT_LT(red(7), red(8));
    EXPECT_EQ(red(8), red(9));
}

// The normal and texture coordinate given before glBegin hold for the vertices inside.
TEST_F(gl11_context, CurrentNormalAndTexCoordCarryIntoTheBlock) {
    gl.enable(GL_LIGHTING, true);
    gl.enable(GL_LIGHT0, true);
    gl.normal(0, 0, -1); // facing away from light 0: ambient only
    gl.texCoord(0.25f, 0.75f);
    gl.begin(GL_LINE_STRIP);
    gl.vertex(0, 0, 0);
    gl.vertex(1, 0, 0);
    gl.end();
    const Event& e = drawn();
    EXPECT_FLOAT_EQ(e.vertices[0].rgba[0], 0.2f * 0.2f);
    EXPECT_FLOAT_EQ(e.vertices[0].st[0], 0.25f);
    EXPECT_FLOAT_EQ(e.vertices[1].st[1], 0.75f);
}

TEST_F(gl11_context, VerticesGoThroughModelviewThenProjection) {
    gl.matrixMode(GL_PROJECTION);
    Mat4 p;
    ASSERT_TRUE(perspective(90, 1, 1, 10, p));
    gl.multMatrix(p);
    gl.matrixMode(GL_MODELVIEW);
    gl.translate(0, 0, -2);
    gl.pushMatrix();
    gl.translate(1, 0, 0);
    gl.popMatrix(); // back to the translation by -2 alone
    gl.begin(GL_LINE_STRIP);
    gl.vertex(1, 1, 0);
    gl.vertex(0, 0, -8);
    gl.end();
    const Event& e = drawn();
    const float* a = e.vertices[0].clip;
    EXPECT_FLOAT_EQ(a[0] / a[3], 0.5f); // 1 across at distance 2
    EXPECT_FLOAT_EQ(a[1] / a[3], 0.5f);
    EXPECT_FLOAT_EQ(a[3], 2);
    EXPECT_NEAR(e.vertices[1].clip[2] / e.vertices[1].clip[3], 1, 1e-6); // the far plane
}

// A light's position is fixed by the modelview current when it is given.
TEST_F(gl11_context, LightPositionTakesTheModelviewOfItsCall) {
    gl.enable(GL_LIGHTING, true);
    gl.enable(GL_LIGHT0, true);
    gl.rotate(180, 0, 1, 0);
    const float towardsPlusZ[4] = {0, 0, 1, 0};
    gl.light(GL_LIGHT0, GL_POSITION, towardsPlusZ); // in the eye: towards -z
    gl.loadIdentity();
    gl.normal(0, 0, 1);
    gl.begin(GL_LINE_STRIP);
    gl.vertex(0, 0, 0);
    gl.vertex(1, 0, 0);
    gl.end();
    EXPECT_FLOAT_EQ(drawn().vertices[0].rgba[1], 0.2f * 0.2f);
}

TEST_F(gl11_context, MaterialCanChangeBetweenVertices) {
    gl.enable(GL_LIGHTING, true);
    gl.begin(GL_LINE_STRIP);
    gl.vertex(0, 0, 0);
    const float red[4] = {1, 0, 0, 1};
    gl.material(GL_FRONT, GL_AMBIENT, red);
    gl.vertex(1, 0, 0);
    gl.material(GL_BACK, GL_AMBIENT, red); // never used: lighting is one-sided
    gl.end();
    const Event& e = drawn();
    EXPECT_FLOAT_EQ(e.vertices[0].rgba[0], 0.2f * 0.2f);
    EXPECT_FLOAT_EQ(e.vertices[1].rgba[0], 0.2f);
    EXPECT_FLOAT_EQ(e.vertices[1].rgba[1], 0);
}

struct TextureCase {
    const char* what;
    bool enable;
    int setUp; // 0: name 0 alone; 1: a complete texture; 2: its image but the default filter
    bool textured;
};

const TextureCase kTextureCases[] = {
    {"name 0 has no image", true, 0, false},
    {"a complete texture", true, 1, true},
    {"texturing off", false, 1, false},
    {"default minifying filter wants mipmaps", true, 2, false},
};

TEST_F(gl11_context, OnlyACompleteTextureIsSampled) {
    for (const TextureCase& c : kTextureCases) {
        SCOPED_TRACE(c.what);
        Capture fresh;
        Context g(fresh);
        unsigned name = 0;
        if (c.setUp > 0) {
            g.genTextures(1, &name);
            g.bindTexture(GL_TEXTURE_2D, name);
            const unsigned char px[4 * 4] = {};
            g.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
            if (c.setUp == 1) g.texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        }
        g.enable(GL_TEXTURE_2D, c.enable);
        g.begin(GL_LINE_STRIP);
        g.vertex(0, 0, 0);
        g.vertex(1, 0, 0);
        g.end();
        fresh.events.clear();
        g.flush();
        ASSERT_EQ(fresh.sequence(), "draw flush");
        const Batch& b = fresh.events[0].batches[0];
        EXPECT_EQ(b.textured, c.textured);
        if (c.textured) {
            EXPECT_EQ(b.texture, name);
        }
    }
}

TEST_F(gl11_context, UploadUnpacksRowsAtTheirAlignment) {
    unsigned name = 0;
    gl.genTextures(1, &name);
    gl.bindTexture(GL_TEXTURE_2D, name);
    // 2 by 2 RGB: 6 bytes a row, each row starting on a multiple of 4
    const unsigned char rows[] = {1, 2, 3, 4, 5, 6, 0xee, 0xee, 7, 8, 9, 10, 11, 12};
    gl.texImage2D(GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rows);
    gl.texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    ASSERT_EQ(out.sequence(), "image sampling sampling");
    EXPECT_EQ(out.events[0].rgba, (std::vector<unsigned char>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9,
                                                              255, 10, 11, 12, 255}));
    EXPECT_EQ(out.events[0].name, name);
    EXPECT_EQ(out.events[2].values,
              (std::vector<unsigned>{GL_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_REPEAT}));
    // an RGB internal format drops the alpha of RGBA bytes; a width need be no power of two
    gl.pixelStore(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char rgba[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(out.events[3].rgba,
              (std::vector<unsigned char>{1, 2, 3, 255, 5, 6, 7, 255, 9, 10, 11, 255}));
}

TEST_F(gl11_context, UploadsGl11CannotTakeAreIgnored) {
    gl.bindTexture(GL_TEXTURE_2D, 1);
    const unsigned char px[64 * 4 * 2] = {};
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);   // no texel
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px); // too wide
    gl.texImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);   // level 1
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);   // border
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(out.sequence(), "");
    int size = 0;
    EXPECT_TRUE(gl.integer(GL_MAX_TEXTURE_SIZE, &size));
    EXPECT_EQ(size, 64);
    EXPECT_FALSE(gl.integer(GL_MAX_LIGHTS, &size));
    EXPECT_EQ(size, 64);
}

// Work is handed over in GL's order: what was drawn before a clear or an upload goes first.
TEST_F(gl11_context, DrawsReachTheBackendInCallOrder) {
    block(GL_QUADS, 4);
    gl.clear(GL_DEPTH_BUFFER_BIT);
    block(GL_LINE_STRIP, 2);
    const unsigned name = texture();
    gl.flush();
    EXPECT_EQ(out.sequence(), "draw clear draw image sampling sampling flush");
    EXPECT_EQ(out.events[1].values, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(out.events[3].name, name);
}

TEST_F(gl11_context, BatchesSplitWhereTheStateChanges) {
    const unsigned name = texture();
    gl.enable(GL_TEXTURE_2D, true);
    block(GL_QUADS, 4);
    block(GL_QUADS, 4); // same state: one batch
    gl.enable(GL_DEPTH_TEST, true);
    block(GL_QUADS, 4);
    gl.bindTexture(GL_TEXTURE_2D, 0);
    block(GL_QUADS, 4);
    block(GL_LINE_STRIP, 2);
    const Event& e = drawn();
    ASSERT_EQ(e.batches.size(), 4u);
    const int counts[4] = {12, 6, 6, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e.batches[i].count, counts[i]) << i;
    EXPECT_TRUE(e.batches[0].textured && e.batches[0].texture == name && !e.batches[0].depthTest);
    EXPECT_TRUE(e.batches[1].depthTest);
    EXPECT_FALSE(e.batches[2].textured);
    EXPECT_EQ(e.batches[3].shape, Shape::Lines);
}

TEST_F(gl11_context, CallsGlRefusesChangeNothing) {
    gl.begin(GL_LINE_STRIP);
    gl.vertex(0, 0, 0);
    gl.translate(5, 0, 0); // not allowed inside glBegin/glEnd
    gl.vertex(1, 0, 0);
    gl.end();
    for (int i = 0; i < 40; ++i)
        gl.pushMatrix(); // 31 succeed, the stack is full at 32
    gl.translate(0, 7, 0);
    for (int i = 0; i < 40; ++i)
        gl.popMatrix();        // down to the bottom matrix, which stays
    gl.matrixMode(GL_TEXTURE); // not kept: still the modelview
    gl.translate(0, 0, 3);
    block(GL_TRIANGLES, 3); // not a mode the layer draws
    gl.begin(GL_LINE_STRIP);
    gl.vertex(0, 0, 0);
    gl.vertex(1, 0, 0);
    gl.end();
    gl.vertex(9, 9, 9); // outside a block
    const Event& e = drawn();
    ASSERT_EQ(e.vertices.size(), 4u);
    EXPECT_EQ(e.vertices[1].clip[0], 1);
    EXPECT_EQ(e.vertices[1].clip[1], 0);
    EXPECT_EQ(e.vertices[2].clip[2], 3);
}
