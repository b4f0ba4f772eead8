// The layer against Mesa, vertex by vertex. Each program's real frames after real key scripts are
// recorded in process over the recording layer (gl11_record_<program>), then played into Mesa in
// feedback mode under a private Xvfb and into the layer's own entry points. Every vertex of
// every primitive Mesa returns, clipped vertices included, must be one of the layer's: the same
// window position, the same lit colour within one unit of 255. That holds at the knife edges too,
// where a light lies in a surface's plane and the specular term hangs on the sign of n.L, a
// rounding residue: the layer rounds as Mesa does. Random scenes then compare n.L itself, bit
// for bit.
#include "entry.h"
#include "feedback.h"
#include "programs.h"
#include "replay.h"
#include "stream.h"
#include "xdrive.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace fs = std::filesystem;
using namespace gl11_test;

namespace {
// What the layer hands over, kept for the picture comparison while `keep` is on.
struct Kept : gl11::Backend {
    bool keep = false;
    struct Draw {
        bool clear, colour, depth;
        std::vector<gl11::DrawVertex> vertices;
        std::vector<gl11::Batch> batches;
    };
    std::vector<Draw> draws;
    void clear(bool colour, bool depth) override {
        if (keep) draws.push_back({true, colour, depth, {}, {}});
    }
    void draw(const std::vector<gl11::DrawVertex>& v, const std::vector<gl11::Batch>& b) override {
        if (keep) draws.push_back({false, false, false, v, b});
    }
    void image(unsigned, int, int, const unsigned char*) override {}
    void sampling(unsigned, unsigned, unsigned, unsigned, unsigned) override {}
    void flush() override {}
    int maxTextureSize() override { return 2048; }
};
// The layer's work goes nowhere here, or is kept: the comparison watches its vertices instead.
Kept kept;
} // namespace

namespace {

constexpr int kWidth = kWindow.width, kHeight = kWindow.height;

// Each program's start, every key that moves or redraws it, the outlines of the untextured
// builds, kendo_scene's extra light and its garden, where the gate and the bank are in view.
const char* const kSceneScripts[] = {"", "z*4 s*3 j*3", "b*21 h*40 z s*3", "l n z*6 l a*5",
                                     "m*10 n*30 j*8 x*4 space"};
// kendo_scene where light 0, just outside the open side, lies in the ceiling's plane: out to the
// open side and into the garden, the two corners there and the two at the back, every camera
// distance from 0.75 to 30, orbits, the strike's bob, the extra lighting, the garden's far end.
const char* const kKnifeEdgeScripts[] = {"b*21 h*40 a*9 s*75",
                                         "b*21 h*40 m*10 h*45 x*31",
                                         "b*21 h*40 b*10 h*45 z*31",
                                         "h*40 m*10 h*45 s*20 x*16",
                                         "h*40 b*10 h*45 s*20 z*16",
                                         "b*21 h*60 b*21 s*10 x*8",
                                         "b*21 h*100 b*21 s*30",
                                         "b*21 h*40 s*5 x*31 s*10 z*31",
                                         "b*21 h*40 j*20 n*10 space*10 a*8",
                                         "b*21 h*40 l s*10 z*8 l",
                                         "b*21 h*42 m*10 h*20 b*21 h*40 s*15"};
const char* const kPlainScripts[] = {"", "w", "w h*12 z*5 a*4 j*5", "n*8 x*3 b*2 s*6"};
const char* const kPoserScripts[] = {"", "h h h y y y y u u w s*3", "space*15 z*6",
                                     "w a*10 x*5 n m"};

struct Mesa {
    xdrive::Xvfb server;
    Mesa() {
        setenv("DISPLAY", server.display().c_str(), 1);
        int argc = 1;
        char name[] = "gl11_mesa_test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(kWidth, kHeight);
    }
    // The toolkit lets go of the server before the server goes.
    ~Mesa() { glutExit(); }
};

Mesa& mesa() {
    static Mesa m;
    return m;
}

struct Scratch {
    fs::path dir;
    Scratch() {
        char pattern[] = "/tmp/gl11_mesa_XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
        dir = pattern;
    }
    ~Scratch() { fs::remove_all(dir); }
};

std::vector<glrec::Call> record(const std::string& program, const std::string& keys,
                                const Scratch& scratch) {
    const std::string out = (scratch.dir / "calls").string();
    xdrive::Program rec(std::string(GL11_BIN_DIR) + "/gl11_record_" + program, {keys, out}, "", "");
    const auto status = rec.waitExit(xdrive::Millis(60000));
    if (status != 0)
        throw std::runtime_error("recording " + program + " \"" + keys +
                                 "\" failed: " + rec.stderrText());
    return readCalls(out);
}

// Plays one recorded stream into a fresh Mesa context and a fresh layer, comparing every frame.
void compareStream(const std::vector<glrec::Call>& calls, const std::string& name, Tally& t) {
    const int window = glutCreateWindow(name.c_str());
    gl11::useBackend(kept);
    gl11::restart();
    std::vector<Expected> block;
    unsigned mode = 0;
    std::vector<ExpectedPrim> frame;
    gl11::current().watch([&](const gl11::Context::Lit& v, const gl11::Lighting& l) {
        block.push_back(expect(v, l));
    });
    const GlApi real = realGl(), ours = layerGl();
    std::vector<GLfloat> buffer(1 << 23);
    const auto start = [&] {
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        frame.clear();
    };
    start();
    int frameNumber = 0;
    for (const glrec::Call& c : calls) {
        if (c.op == glrec::Op::Swap) {
            const GLint n = glRenderMode(GL_RENDER);
            ASSERT_GE(n, 0) << "feedback buffer too small";
            compare(parseFeedback(buffer.data(), n), frame, kWidth, kHeight,
                    name + " frame " + std::to_string(frameNumber++), t);
            start();
            continue;
        }
        if (c.op == glrec::Op::Begin) {
            block.clear();
            mode = c.e[0];
        }
        replay(c, real);
        replay(c, ours);
        if (c.op == glrec::Op::End) {
            const std::vector<ExpectedPrim> prims = feedbackOf(mode, block);
            frame.insert(frame.end(), prims.begin(), prims.end());
        }
    }
    glRenderMode(GL_RENDER);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glutDestroyWindow(window);
}

// `count` keys drawn from `keys` (each a key name) by a fixed seed, as one script.
std::string randomSession(const std::vector<std::string>& keys, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::string script;
    for (int i = 0; i < count; ++i)
        script += (i ? " " : "") + keys[random() % keys.size()];
    return script;
}

void compareProgram(const std::string& program, const std::vector<std::string>& scripts) {
    mesa();
    Scratch scratch;
    Tally t;
    for (const std::string& keys : scripts)
        compareStream(record(program, keys, scratch), program + " \"" + keys + "\"", t);
    std::cout << program << ": " << t.vertices << " vertices compared, " << t.knifeEdge
              << " at a knife edge, of which " << t.knifeEdgeLit << " lit as Mesa lit them;"
              << " largest colour difference " << t.worstColour * 255 << " of 255\n";
    EXPECT_GT(t.vertices, 10000);
    for (const std::string& f : t.faults)
        ADD_FAILURE() << f;
}

} // namespace

TEST(gl11_mesa, SceneFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_scene", {std::begin(kSceneScripts), std::end(kSceneScripts)});
}

TEST(gl11_mesa, SceneKnifeEdgeFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_scene", {std::begin(kKnifeEdgeScripts), std::end(kKnifeEdgeScripts)});
}

TEST(gl11_mesa, PlainFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_plain", {std::begin(kPlainScripts), std::end(kPlainScripts)});
}

TEST(gl11_mesa, PoserFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_poser", {std::begin(kPoserScripts), std::end(kPoserScripts)});
}

// Sessions of random keys (every key that draws, "q" aside), the same ones on every run.
TEST(gl11_mesa, RandomSessionsMatchMesaVertexByVertex) {
    compareProgram(
        "kendo_scene",
        {randomSession({"x", "z", "s", "a", "space", "b", "m", "n", "h", "j", "l"}, 90, 1),
         randomSession({"x", "z", "s", "a", "b", "m", "h", "h", "h"}, 90, 2)});
    compareProgram(
        "kendo_plain",
        {randomSession({"x", "z", "s", "a", "w", "space", "b", "m", "n", "h", "j"}, 60, 3)});
    compareProgram(
        "kendo_poser",
        {randomSession({"x", "z", "s", "a", "h", "j", "n", "m", "y", "u", "w", "space"}, 60, 4)});
}

namespace {

// A scene drawn into Mesa and into the layer alike: a camera, pushes, moves and turns, a lamp,
// and one vertex whose normal is perpendicular to the way to the lamp, so that n.L is a rounding
// residue; then the same vertex with the normal reversed. The material and light 0 make the lit
// red exactly max(n.L, 0): diffuse 1, nothing else.
struct Scene {
    double eye[3], centre[3];
    bool push;
    float move[3];
    int turnAxis; // 0 to 2 a coordinate axis, 3 any axis, 4 no turn
    float turn[4];
    bool lampFirst; // the lamp placed before the move and turn
    float lamp[4], at[3], normal[3];
};

Scene randomScene(std::mt19937& random) {
    const auto u = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    Scene s{};
    s.centre[0] = u(-3, 3), s.centre[1] = u(-1, 2), s.centre[2] = u(-3, 3);
    const float distance = u(1, 25), heading = u(-4, 4), height = u(-2, 4);
    s.eye[0] = s.centre[0] + distance * std::sin(heading), s.eye[1] = s.centre[1] + height;
    s.eye[2] = s.centre[2] + distance * std::cos(heading);
    s.push = random() % 2;
    if (random() % 2) s.move[0] = u(-2, 2), s.move[1] = u(-2, 2), s.move[2] = u(-2, 2);
    s.turnAxis = static_cast<int>(random() % 5);
    s.turn[0] = u(-180, 180);
    for (int i = 1; i < 4; ++i)
        s.turn[i] = s.turnAxis == 3 ? u(-1, 1) : s.turnAxis == i - 1 ? 1.f : 0.f;
    s.lampFirst = random() % 2;
    // The vertex near the centre, so in view; the lamp anywhere in a plane through it.
    gl11::Matrix placed;
    placed.translate(s.move[0], s.move[1], s.move[2]);
    if (s.turnAxis < 4) placed.rotate(s.turn[0], s.turn[1], s.turn[2], s.turn[3]);
    placed.settle();
    const gl11::Vec4 at =
        placed.inverse() * gl11::Vec4{static_cast<float>(s.centre[0]) + u(-0.5f, 0.5f),
                                      static_cast<float>(s.centre[1]) + u(-0.5f, 0.5f),
                                      static_cast<float>(s.centre[2]) + u(-0.5f, 0.5f), 1};
    s.at[0] = at.x, s.at[1] = at.y, s.at[2] = at.z;
    for (int i = 0; i < 3; ++i)
        s.lamp[i] = u(-12, 12);
    s.lamp[3] = 1;
    const gl11::Vec3 d{s.lamp[0] - s.at[0], s.lamp[1] - s.at[1], s.lamp[2] - s.at[2]};
    gl11::Vec3 n = cross(d, {u(-1, 1), u(-1, 1), u(-1, 1)});
    if (random() % 4 == 0) {
        // A floor or ceiling with the lamp in its plane, as in kendo_scene's dojo.
        s.lamp[1] = s.at[1] = std::round(s.at[1] * 4) / 4;
        n = {0, random() % 2 ? 1.f : -1.f, 0};
    }
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    s.normal[0] = n.x / length, s.normal[1] = n.y / length, s.normal[2] = n.z / length;
    return s;
}

void draw(const Scene& s, const GlApi& gl) {
    gl.LoadIdentity();
    gl.LookAt(s.eye[0], s.eye[1], s.eye[2], s.centre[0], s.centre[1], s.centre[2], 0, 1, 0);
    if (s.push) gl.PushMatrix();
    if (s.lampFirst) gl.Lightfv(GL_LIGHT0, GL_POSITION, s.lamp);
    gl.Translatef(s.move[0], s.move[1], s.move[2]);
    if (s.turnAxis < 4) gl.Rotatef(s.turn[0], s.turn[1], s.turn[2], s.turn[3]);
    if (!s.lampFirst) gl.Lightfv(GL_LIGHT0, GL_POSITION, s.lamp);
    gl.Begin(GL_LINE_STRIP);
    gl.Normal3f(s.normal[0], s.normal[1], s.normal[2]);
    gl.Vertex3f(s.at[0], s.at[1], s.at[2]);
    gl.Normal3f(-s.normal[0], -s.normal[1], -s.normal[2]);
    gl.Vertex3f(s.at[0], s.at[1], s.at[2]);
    gl.End();
    if (s.push) gl.PopMatrix();
}

} // namespace

TEST(gl11_mesa, LightDotNormalAtTheKnifeEdgeIsMesasToTheBit) {
    mesa();
    const int window = glutCreateWindow("gl11_mesa n.L");
    gl11::useBackend(kept);
    gl11::restart();
    std::vector<gl11::Rgba> ours;
    gl11::current().watch(
        [&](const gl11::Context::Lit& v, const gl11::Lighting&) { ours.push_back(v.colour); });
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    for (const GlApi& gl : {realGl(), layerGl()}) {
        gl.Enable(GL_LIGHTING);
        gl.Enable(GL_LIGHT0);
        gl.Materialfv(GL_FRONT, GL_AMBIENT, black);
        gl.Materialfv(GL_FRONT, GL_DIFFUSE, white);
        gl.MatrixMode(GL_PROJECTION);
        gl.Perspective(90, 1, 0.1, 100);
        gl.MatrixMode(GL_MODELVIEW);
    }
    constexpr int kScenes = 20000;
    std::vector<GLfloat> buffer(kScenes * 15 + 64);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    std::mt19937 random(20);
    for (int i = 0; i < kScenes; ++i) {
        const Scene s = randomScene(random);
        draw(s, realGl());
        draw(s, layerGl());
    }
    const GLint n = glRenderMode(GL_RENDER);
    ASSERT_GE(n, 0) << "feedback buffer too small";
    const std::vector<FbPrim> theirs = parseFeedback(buffer.data(), n);
    ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kScenes)) << "a vertex left the view";
    ASSERT_EQ(ours.size(), 2u * kScenes);
    int same = 0, residues = 0;
    for (int i = 0; i < kScenes; ++i)
        for (int k = 0; k < 2; ++k) {
            const gl11::Rgba &m = theirs[i].v[k].colour, &l = ours[2 * i + k];
            same += m.r == l.r && m.g == l.g && m.b == l.b;
            residues += m.r > 0 && m.r < 1e-4f;
            if (m.r != l.r && same + 20 > 2 * i + k)
                ADD_FAILURE() << "scene " << i << " vertex " << k << ": Mesa " << m.r << ", layer "
                              << l.r;
        }
    std::cout << same << " of " << 2 * kScenes << " vertices with Mesa's n.L to the bit ("
              << residues << " positive residues under 1e-4)\n";
    EXPECT_EQ(same, 2 * kScenes);
    EXPECT_GT(residues, kScenes / 4);
    glutDestroyWindow(window);
}

namespace {

std::vector<unsigned char> readWindow() {
    std::vector<unsigned char> px(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The layer's draws of one frame through Mesa as they stand: clip coordinates, lit colours.
void drawKept() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (const Kept::Draw& d : kept.draws) {
        if (d.clear) {
            glClear((d.colour ? GL_COLOR_BUFFER_BIT : 0) | (d.depth ? GL_DEPTH_BUFFER_BIT : 0));
            continue;
        }
        for (const gl11::Batch& b : d.batches) {
            (b.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
            if (b.textured) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, b.texture);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            glBegin(b.shape == gl11::Shape::Lines ? GL_LINES : GL_TRIANGLES);
            for (int i = b.first; i < b.first + b.count; ++i) {
                const gl11::DrawVertex& v = d.vertices[i];
                glColor4fv(v.rgba);
                glTexCoord2fv(v.st);
                glVertex4fv(v.clip);
            }
            glEnd();
        }
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    kept.draws.clear();
}

} // namespace

// The layer's triangles and lines drawn by Mesa itself, with no transform or lighting of its
// own, against Mesa's picture of the program's own calls: the same rasteriser, so only what the
// layer computed can differ (the diagonal each quad is split along among it). Every frame of
// each script; most are the same to the pixel.
TEST(gl11_mesa, LayerTrianglesDrawMesasPicture) {
    mesa();
    Scratch scratch;
    int frames = 0, same = 0;
    double worst = 1;
    for (const auto& [program, keys] : std::vector<std::pair<std::string, std::string>>{
             {"kendo_scene", "b*21 h*40 m*10 h*45"},
             {"kendo_plain", "w a*5 z*4 n*10"},
             {"kendo_poser", "w space*10 x*8 s*10 h*5"}}) {
        const std::vector<glrec::Call> calls = record(program, keys, scratch);
        const int window = glutCreateWindow("gl11_mesa pictures");
        gl11::useBackend(kept);
        gl11::restart();
        kept.keep = true;
        for (const glrec::Call& c : calls) {
            if (c.op != glrec::Op::Swap) {
                replay(c, realGl());
                replay(c, layerGl());
                continue;
            }
            const std::vector<unsigned char> theirs = readWindow();
            drawKept();
            const std::vector<unsigned char> ours = readWindow();
            long near = 0, exact = 0;
            for (std::size_t i = 0; i < theirs.size(); i += 3) {
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(theirs[i + k] - ours[i + k]));
                near += d <= 8, exact += d == 0;
            }
            const double share = static_cast<double>(near) / (kWidth * kHeight);
            worst = std::min(worst, share);
            same += exact == kWidth * kHeight;
            EXPECT_GE(share, 0.99) << program << " \"" << keys << "\" frame " << frames;
            ++frames;
        }
        kept.keep = false;
        kept.draws.clear();
        glutDestroyWindow(window);
    }
    std::cout << frames << " frames, " << same << " the same to the pixel; at worst " << 100 * worst
              << "% of the pixels within 8 levels\n";
}
