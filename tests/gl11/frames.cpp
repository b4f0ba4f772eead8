// gl11_frames PROGRAM "KEYS" OUT: every frame of the program after the keys (its first paint,
// then one per key) as Mesa draws the program's recorded calls in a private Xvfb: raw RGB,
// the window's size (kWindow), top row first, one frame after another. The web tests compare each
// frame of a page with these; a frame of the real window after the same keys is the same picture.
#include "entry.h"
#include "programs.h"
#include "replay.h"
#include "stream.h"
#include "xdrive.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = kWindow.width, kHeight = kWindow.height;

int run(const std::string& program, const std::string& keys, const std::string& out) {
    char pattern[] = "/tmp/gl11_frames_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return 1;
    close(fd);
    const std::string calls = pattern;
    xdrive::Program rec(std::string(GL11_BIN_DIR) + "/gl11_record_" + program, {keys, calls}, "",
                        "");
    const auto status = rec.waitExit(xdrive::Millis(60000));
    if (status != 0) {
        std::fprintf(stderr, "gl11_frames: recording failed: %s\n", rec.stderrText().c_str());
        unlink(calls.c_str());
        return 1;
    }
    const std::vector<glrec::Call> stream = gl11_test::readCalls(calls);
    unlink(calls.c_str());
    xdrive::Xvfb server;
    setenv("DISPLAY", server.display().c_str(), 1);
    int argc = 1;
    char name[] = "gl11_frames";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow(name);
    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) return 1;
    std::vector<unsigned char> px(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const gl11_test::GlApi gl = gl11_test::realGl();
    bool written = true;
    for (const glrec::Call& c : stream) {
        if (c.op != glrec::Op::Swap) {
            gl11_test::replay(c, gl);
            continue;
        }
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        for (int y = kHeight - 1; y >= 0; --y)
            written = written && std::fwrite(&px[y * kWidth * 3], 1, kWidth * 3, f) == kWidth * 3;
    }
    glutExit();
    return std::fclose(f) == 0 && written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "usage: %s PROGRAM \"KEYS\" OUT\n  Writes every frame of PROGRAM after "
        "the keys as Mesa draws its recorded calls: raw RGB, %d by %d.\n";
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(usage, argv[0], kWidth, kHeight);
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, usage, argv[0], kWidth, kHeight);
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gl11_frames: %s\n", e.what());
        return 1;
    }
}
