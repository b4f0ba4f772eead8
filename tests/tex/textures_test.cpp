// The stage images that kendo_textures writes: each loads as 256 x 256 true colour, they are the
// same on every run, mid to light, and the ground image tiles without a seam.
#include "glrec.h"
#include "images.h"
#include "tex_fixture.h"
#include "tga.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <sys/wait.h>

namespace {

// The stage images in the order kendo_scene loads them (images.h): the garden ground second.
const auto& kImages = kStageImages;

int runTool(const std::string& args) {
    const std::string command = std::string("\"") + KENDO_TEXTURES_TOOL + "\" " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Loaded {
    int result;
    Textura tex;
};

Loaded loadImage(const std::string& path) {
    Loaded l{0, Textura{}};
    glrec::reset();
    captureStdout([&] { l.result = cargarTGA(path.c_str(), &l.tex); });
    return l;
}

double luma(const unsigned char* p) {
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

class Textures : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        ASSERT_EQ(runTool("\"" + dir + "\""), 0);
    }
};

TEST_F(Textures, EachLoadsAs256By256At24Bits) {
    for (const char* name : kImages) {
        SCOPED_TRACE(name);
        Loaded l = loadImage(file(name));
        ASSERT_EQ(l.result, 1);
        EXPECT_EQ(l.tex.ancho, 256);
        EXPECT_EQ(l.tex.alto, 256);
        EXPECT_EQ(l.tex.bits, 24);
        EXPECT_EQ(readFile(file(name)).size(), 18u + 256 * 256 * 3) << "nothing after the pixels";
        const std::vector<glrec::Call> img = glrec::only(glrec::Op::TexImage2D);
        ASSERT_EQ(img.size(), 1u);
        EXPECT_EQ(img[0].e[2], unsigned(GL_RGB));
        std::free(l.tex.datos);
    }
}

// The stage is lit dimly and tints each image with its material colour: an image must be light
// enough to show, not so bright or so flat that it reads as a plain colour.
TEST_F(Textures, AreMidToLightAndNotFlat) {
    for (const char* name : kImages) {
        SCOPED_TRACE(name);
        Loaded l = loadImage(file(name));
        ASSERT_EQ(l.result, 1);
        const int n = 256 * 256;
        double sum = 0, squares = 0, chroma = 0;
        for (int i = 0; i < n; ++i) {
            const unsigned char* p = l.tex.datos + 3 * i;
            const double y = luma(p);
            sum += y;
            squares += y * y;
            chroma += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        }
        const double mean = sum / n;
        const double spread = std::sqrt(squares / n - mean * mean);
        EXPECT_GT(mean, 120);
        EXPECT_LT(mean, 225);
        EXPECT_GT(spread, 3) << "looks like a flat colour";
        EXPECT_LT(chroma / n, 110) << "too saturated";
        std::free(l.tex.datos);
    }
}

TEST_F(Textures, AreTheSameOnEveryRun) {
    const std::string second = dir + "/again";
    std::filesystem::create_directory(second);
    ASSERT_EQ(runTool("\"" + second + "\""), 0);
    for (const char* name : kImages)
        EXPECT_TRUE(readFile(file(name)) == readFile(second + "/" + name)) << name;
}

// The garden ground repeats three by two: across the wrap the image changes no more than it does
// between neighbouring columns or rows inside it. Unrelated columns would differ about twice as
// much.
TEST_F(Textures, GroundImageTilesWithoutASeam) {
    Loaded l = loadImage(file(kImages[1]));
    ASSERT_EQ(l.result, 1);
    const unsigned char* d = l.tex.datos;
    auto at = [&](int x, int y, bool across) {
        return luma(d + 3 * (across ? y * 256 + x : x * 256 + y));
    };
    // Mean difference between line a and line b: columns when across, rows otherwise.
    auto step = [&](int a, int b, bool across) {
        double s = 0;
        for (int i = 0; i < 256; ++i)
            s += std::fabs(at(a, i, across) - at(b, i, across));
        return s / 256;
    };
    for (bool across : {true, false}) {
        SCOPED_TRACE(across ? "left and right edges" : "bottom and top edges");
        double inside = 0;
        for (int i = 0; i < 255; ++i)
            inside = std::max(inside, step(i, i + 1, across));
        EXPECT_LE(step(255, 0, across), 1.1 * inside);
    }
    std::free(l.tex.datos);
}

TEST(TexturesTool, RefusesAMissingOrUnwritableFolder) {
    EXPECT_EQ(runTool("2>/dev/null"), 2);
    EXPECT_EQ(runTool("/nonexistent/kendo/folder 2>/dev/null"), 1);
}

} // namespace
