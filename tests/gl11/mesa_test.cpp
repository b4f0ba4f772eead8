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
#include "replay.h"
#include "stream.h"
#include "xdrive.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

namespace fs = std::filesystem;
using namespace gl11_test;

namespace gl11 {
// The layer's work goes nowhere here: the comparison watches its vertices instead.
Backend& platformBackend() {
    struct Nowhere : Backend {
        void clear(bool, bool) override {}
        void draw(const std::vector<DrawVertex>&, const std::vector<Batch>&) override {}
        void image(unsigned, int, int, const unsigned char*) override {}
        void sampling(unsigned, unsigned, unsigned, unsigned, unsigned) override {}
        void flush() override {}
        int maxTextureSize() override { return 2048; }
    };
    static Nowhere nowhere;
    return nowhere;
}
} // namespace gl11

namespace {

constexpr int kWidth = 540, kHeight = 420;

// Each program's start, every key that moves or redraws it, the outlines of the untextured
// builds, kendo_scene's extra light and its garden, where the gate and the bank are in view.
const char* const kSceneScripts[] = {"", "z*4 s*3 j*3", "b*21 h*40 z s*3", "l n z*6 l a*5",
                                     "m*10 n*30 j*8 x*4 space"};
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

template <std::size_t N>
void compareProgram(const std::string& program, const char* const (&scripts)[N]) {
    mesa();
    Scratch scratch;
    Tally t;
    for (const char* keys : scripts)
        compareStream(record(program, keys, scratch), program + " \"" + std::string(keys) + "\"",
                      t);
    std::cout << program << ": " << t.vertices << " vertices compared, " << t.knifeEdge
              << " at a knife edge, of which " << t.knifeEdgeLit << " lit as Mesa lit them;"
              << " largest colour difference " << t.worstColour * 255 << " of 255\n";
    EXPECT_GT(t.vertices, 10000);
    for (const std::string& f : t.faults)
        ADD_FAILURE() << f;
}

} // namespace

TEST(gl11_mesa, SceneFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_scene", kSceneScripts);
}

TEST(gl11_mesa, PlainFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_plain", kPlainScripts);
}

TEST(gl11_mesa, PoserFramesMatchMesaVertexByVertex) {
    compareProgram("kendo_poser", kPoserScripts);
}
