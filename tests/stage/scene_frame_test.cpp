// kendo_scene's frame: projection, orbiting camera, lights, the dojo and garden, the figure.
#include "frame.h"
#include "glrec.h"
#include "in_process.h"
#include "keys.h"
#include "program.h"
#include "programs.h"
#include "scene.h"
#include "scenery.h"
#include "steps.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using glrec::Call;
using glrec::Op;

namespace {

std::vector<Call> frame() {
    glrec::reset();
    display();
    return glrec::calls();
}

void expectNear4(const Call& c, std::initializer_list<double> v, double tol = 1e-4) {
    int i = 0;
    for (double x : v)
        EXPECT_NEAR(c.f[i++], x, tol) << glrec::name(c.op) << " argument " << i;
}

TEST(SceneFrame, OpensWithProjectionAndCameraBehindTheFigure) {
    program::runMain();
    auto c = frame();
    const Op head[] = {Op::Clear,        Op::MatrixMode,   Op::PushMatrix,
                       Op::LoadIdentity, Op::Perspective,  Op::MatrixMode,
                       Op::PushMatrix,   Op::LoadIdentity, Op::LookAt};
    ASSERT_GT(c.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c[i].op, head[i]) << i;
    EXPECT_EQ(c[0].e[0], unsigned(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(c[1].e[0], unsigned(GL_PROJECTION));
    EXPECT_EQ(c[5].e[0], unsigned(GL_MODELVIEW));
    expectNear4(c[4], {65, 1.5, 2.2, 50});
    const double bob = SVY;
    EXPECT_NEAR(bob, 0.0054, 1e-4);
    expectNear4(c[8], {1.9177, 1 + 3 * bob, -3.5103, 0, 0.5 + 0.2 * bob, 0, 0, 1, 0});
}

TEST(SceneFrame, CameraTurnsWithTheHeadingAndOrbitsWithR) {
    program::runMain();
    SX = 1;
    SZ = -2;
    SANG = 1.0f;
    r = 0.25f;
    auto look = (frame(), glrec::only(Op::LookAt).at(0));
    const double a = 1.0 - 0.25;
    expectNear4(look,
                {1 - 4 * std::sin(a), 1 + 3.0 * SVY, -2 - 4 * std::cos(a), 1, 0.5 + 0.2 * SVY, -2});
}

TEST(SceneFrame, EndsWithPopsFlushAndSwap) {
    program::runMain();
    auto c = frame();
    const Op tail[] = {Op::PopMatrix, Op::MatrixMode, Op::PopMatrix, Op::Flush, Op::Swap};
    ASSERT_GT(c.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c[c.size() - 5 + i].op, tail[i]) << i;
    EXPECT_EQ(c[c.size() - 4].e[0], unsigned(GL_PROJECTION));
    EXPECT_EQ(glrec::count(Op::Swap), 1u);
}

// Every lamp of the lighting record, in its order, with its values (its ambient raised to the
// record's bright one while the extra lighting is on); the extra lamp after them and on only then.
TEST(SceneFrame, LightsFollowTheExtraLightingSwitch) {
    const Lighting& rec = *kScene.lights;
    const ExtraLighting& extra = *kScene.extra;
    for (int on : {-1, 1}) {
        SCOPED_TRACE(on == 1 ? "extra lighting on" : "extra lighting off");
        program::runMain();
        luz = on;
        frame();
        std::vector<std::pair<const Lamp*, const float*>> want;
        for (const Lamp& l : rec.lamps)
            want.push_back({&l, on == 1 ? extra.bright : l.ambient});
        if (on == 1) want.push_back({&extra.lamp, extra.lamp.ambient});
        const auto lights = glrec::only(Op::Light);
        ASSERT_EQ(lights.size(), 4 * want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const Lamp& l = *want[i].first;
            const float* values[4] = {want[i].second, l.diffuse, l.specular, l.position};
            const GLenum pnames[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION};
            for (int k = 0; k < 4; ++k) {
                const Call& c = lights[4 * i + k];
                EXPECT_EQ(c.e[0], GL_LIGHT0 + unsigned(l.index)) << "lamp " << i;
                EXPECT_EQ(c.e[1], pnames[k]) << "lamp " << i;
                expectNear4(c, {values[k][0], values[k][1], values[k][2], values[k][3]});
            }
        }
        const unsigned lamp = GL_LIGHT0 + unsigned(extra.lamp.index);
        bool extraOn = false, extraOff = false;
        for (const Call& e : glrec::only(Op::Enable))
            extraOn |= e.e[0] == lamp;
        for (const Call& d : glrec::only(Op::Disable))
            extraOff |= d.e[0] == lamp;
        EXPECT_EQ(extraOn, on == 1);
        EXPECT_EQ(extraOff, on != 1);
    }
}

TEST(SceneFrame, ExtraLightingPressedTwiceGivesBackTheSameFrame) {
    program::runMain();
    auto before = frame();
    especial('l', 0, 0);
    EXPECT_EQ(luz, 1);
    especial('l', 0, 0);
    EXPECT_EQ(luz, -1);
    auto after = frame();
    EXPECT_TRUE(glrec::sameStream(before, after));
}

// Texture names bound in one frame: the stage's slots in row order, then name 0 for the figure.
TEST(SceneStage, BindsEachSurfacesTexture) {
    program::runMain();
    frame();
    auto binds = glrec::only(Op::BindTexture);
    // Start-up loaded the four images as texture names 1 to 4, in slot order.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(texturas[i].id, unsigned(i + 1));
    const unsigned expected[] = {3, 2, 1, 3, 4, 0, 2, 0, 0};
    ASSERT_EQ(binds.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(binds[i].e[0], unsigned(GL_TEXTURE_2D));
        EXPECT_EQ(binds[i].e[1], expected[i]) << i;
    }
    // A slot whose image failed keeps name 0: its surfaces are drawn with no image.
    texturas[1].id = 0;
    frame();
    binds = glrec::only(Op::BindTexture);
    EXPECT_EQ(binds[1].e[1], 0u);
    EXPECT_EQ(binds[6].e[1], 0u);
}

struct Face {
    float diffuse[3]; // the MatC colour / 2, or -1 when the face keeps the previous colour
    float normal[3];
    float first[3];
};

// The stage's fourteen faces in drawing order (floor, garden ground, ceiling, the dojo's walls
// and the strip above its open side, the two slopes, the garden walls, the water, the bank):
// colour, unit normal and first corner.
const Face kFaces[14] = {
    {{0.4f, 0.75f, 0.65f}, {0, 1, 0}, {-8, -2, -8}},
    {{0.65f, 0.6f, 0.4f}, {0, 1, 0}, {20, -2, -8}},
    {{0.6f, 0.7f, 0.4f}, {0, -1, 0}, {-8, 3, -8}},
    {{0.6f, 0.6f, 0.4f}, {1, 0, 0}, {-8, 6, 8}},
    {{-1, 0, 0}, {0, 0, -1}, {-8, 6, 8}},
    {{-1, 0, 0}, {-1, 0, 0}, {8, 6, -8}},
    {{-1, 0, 0}, {0, 0, -1}, {8, 6, -8}},
    {{0.3f, 0.7f, 0.55f}, {0, 0.70711f, -0.70711f}, {20, -2, -8}},
    {{0.5f, 0.7f, 0.5f}, {0, 0.44721f, -0.89443f}, {-25, -2, -8}},
    {{0.6f, 0.6f, 0.5f}, {1, 0, 0}, {-20, -2, -25}},
    {{0.65f, 0.65f, 0.55f}, {0, 0, 1}, {-20, -2, -25}},
    {{0, 0.2f, 0.25f}, {0, 1, 0}, {20, -4, -32}},
    {{0.1f, 0.4f, 0.35f}, {-0.70711f, 0.70711f, 0}, {25, -5, -28}},
    {{0.08f, 0.3f, 0.25f}, {-0.57735f, 0.57735f, 0.57735f}, {35, 10, -28}},
};

// Walks the stream face by face: the colour and normal in force at each face's first vertex.
TEST(SceneStage, FacesCarryTheirColoursNormalsAndCorners) {
    program::runMain();
    auto c = frame();
    std::size_t i = 0;
    const Call* lastMaterial = nullptr;
    const Call* lastNormal = nullptr;
    int face = 0, materialsSinceFace = 0;
    for (; i < c.size() && face < 14; ++i) {
        if (c[i].op == Op::Material && c[i].e[1] == GL_DIFFUSE) {
            lastMaterial = &c[i];
            ++materialsSinceFace;
        }
        if (c[i].op == Op::Normal) lastNormal = &c[i];
        if (c[i].op != Op::Begin) continue;
        long v = glrec::find(Op::Vertex, i);
        if (c[i].e[0] == GL_QUADS && face < 3) {
            // The floor, the garden ground and the ceiling set colour and normal inside their own
            // block.
            for (long k = static_cast<long>(i); k < v; ++k) {
                if (c[k].op == Op::Material && c[k].e[1] == GL_DIFFUSE) lastMaterial = &c[k];
                if (c[k].op == Op::Normal) lastNormal = &c[k];
            }
            materialsSinceFace = 1;
        }
        const Face& f = kFaces[face];
        SCOPED_TRACE("face " + std::to_string(face + 1));
        ASSERT_TRUE(lastMaterial && lastNormal);
        if (f.diffuse[0] >= 0) {
            EXPECT_GE(materialsSinceFace, 1);
            expectNear4(*lastMaterial, {f.diffuse[0] / 2, f.diffuse[1] / 2, f.diffuse[2] / 2, 1});
        } else {
            EXPECT_EQ(materialsSinceFace, 0);
        }
        expectNear4(*lastNormal, {f.normal[0], f.normal[1], f.normal[2]});
        expectNear4(c[v], {f.first[0], f.first[1], f.first[2]});
        materialsSinceFace = 0;
        ++face;
        i = static_cast<std::size_t>(glrec::find(Op::End, i));
    }
    EXPECT_EQ(face, 14);
}

TEST(SceneStage, SlabsAreAlwaysFilledAndRepeatTheirImages) {
    for (int mode : {-1, 1}) {
        program::runMain();
        wiref = mode;
        frame();
        auto b = glrec::blocks();
        ASSERT_GE(b.size(), 34u);
        const float st[3][4][2] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                   {{0, 0}, {3, 0}, {3, 2}, {0, 2}},
                                   {{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(b[s].mode, unsigned(GL_QUADS));
            EXPECT_EQ(b[s].vertices(), 4u);
            int k = 0;
            for (const Call& call : b[s].inside)
                if (call.op == Op::TexCoord) {
                    EXPECT_EQ(call.f[0], st[s][k][0]);
                    EXPECT_EQ(call.f[1], st[s][k][1]);
                    ++k;
                }
            EXPECT_EQ(k, 4);
        }
        // Walls, slopes, water and bank follow the draw mode, with the quad's own coordinates.
        for (int s = 3; s < 14; ++s) {
            EXPECT_EQ(b[s].mode, unsigned(mode == -1 ? GL_QUADS : GL_LINE_STRIP)) << s;
            auto tc = std::vector<Call>();
            for (const Call& call : b[s].inside)
                if (call.op == Op::TexCoord) tc.push_back(call);
            ASSERT_EQ(tc.size(), 4u);
            EXPECT_EQ(tc[1].f[1], 1);
            EXPECT_EQ(tc[2].f[0], 1);
        }
        // The gate: five swept bodies of four bands each.
        for (int s = 14; s < 34; ++s)
            EXPECT_EQ(b[s].vertices(), 24u) << s;
    }
}

TEST(SceneStage, GateTimbersStandAtTheGardensEnd) {
    program::runMain();
    frame();
    auto b = glrec::blocks();
    // Every gate vertex lies near the plane z = -24.5 and inside the posts' and beams' reach.
    for (int s = 14; s < 34; ++s)
        for (const Call& v : b[s].inside)
            if (v.op == Op::Vertex) {
                EXPECT_NEAR(v.f[2], -24.5, 0.51);
                EXPECT_LE(std::fabs(v.f[0]), 5.01);
                EXPECT_GE(v.f[1], -2.01);
                EXPECT_LE(v.f[1], 6.51);
            }
}

} // namespace
