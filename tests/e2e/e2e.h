// End-to-end support: scratch folders, TGA files, one program run in a private Xvfb, and the
// pictures of a failing test kept next to the test binary.
#pragma once
#include "banner.h"
#include "images.h"
#include "programs.h"
#include "xdrive.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using xdrive::Image;
using xdrive::Millis;

// Every wait is bounded; this one is generous so that a loaded machine (ctest -j) is not a failure.
const Millis kWait{30000};
const char* const kTitle = kWindow.title;
const int kWidth = kWindow.width, kHeight = kWindow.height;

// kendo_scene's stage images by what they show (images.h, from src/stage/CMakeLists.txt): the
// ceiling and walls, the garden ground, the dojo floor, the garden walls, in the order it loads
// them.
const std::string kWallsImage = kStageImages[0], kGardenImage = kStageImages[1];
const std::string kFloorImage = kStageImages[2], kGardenWallsImage = kStageImages[3];

// Full path of a program built into the binary folder.
std::string binary(const std::string& name);

// A fresh temporary folder, removed with its contents by the destructor.
struct Scratch {
    fs::path path;
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void addTextures() const; // the stage images, written by the texture tool
    void write(const std::string& name, const std::string& bytes) const;
};

// A TGA file: the 18-byte header (image type, size, depth) and `pixelBytes` bytes of pixels.
std::string tgaFile(int type, int width, int height, int depth, size_t pixelBytes);

// A private X server with one connection of ours held open for its whole life: a server whose
// last client leaves resets itself, and a program started during the reset cannot connect.
struct Server {
    xdrive::Xvfb xvfb;
    xdrive::Connection keeper{xvfb.display()};
    const std::string& display() const { return xvfb.display(); }
};

// One program started in `dir` on `server`. The constructor does not wait for anything, so a
// program that fails at start-up can be run as well; `open` waits for its window.
class ProgramRun {
  public:
    ProgramRun(const Server& server, const std::string& name, const Scratch& dir);
    // Any command that opens the programs' window, run in `dir` with `env` added.
    ProgramRun(const Server& server, const std::string& path, const std::vector<std::string>& args,
               const fs::path& dir, const std::vector<std::string>& env);
    xdrive::Program& program() { return program_; }
    Display* display() const { return dpy_; }
    xdrive::Window window() const { return win_; }

    // Waits for the window and its first frame, moves the pointer in; gives the first frame.
    Image open();
    // Types the key script, waits until every key has been drawn and gives the picture.
    Image press(const std::string& keys);
    // The picture once the program is idle and two captures taken apart agree.
    Image settle();
    // Types "q"; gives the exit status, or nothing if the program still runs after the wait.
    std::optional<int> quit();

  private:
    xdrive::Program program_;
    xdrive::Connection dpy_;
    xdrive::Window win_ = 0;
};

// Pixels with some channel above a faint level: what a user sees as lit.
long litPixels(const Image& img);

// The last frame of the program after `keys`, drawn by Mesa from the calls the program makes
// in process over the recording layer (gl11_frames): the picture its recorded frames hold.
Image recordedPicture(const std::string& program, const std::string& keys);

// One row of a key script checked picture by picture: after `keys`, the picture kept as `label`
// is expected to differ from, equal, or be brighter than the picture kept as `reference`.
enum class Expect { Differs, Same, Brighter };
struct Step {
    const char* keys;
    const char* label;
    Expect expect;
    const char* reference;
};

// A test that keeps the pictures it looked at: when it fails (or always, with KENDO_E2E_KEEP set in
// the environment) they are saved as PNG files named after the test in the test's build folder.
class PictureTest : public ::testing::Test {
  protected:
    // Remembers `img` under `label`, replacing an earlier picture of that label; gives it back.
    Image keep(const std::string& label, const Image& img);
    const Image& kept(const std::string& label) const; // throws Error when there is none
    // Presses the keys of each step in turn and checks its picture.
    void play(ProgramRun& run, const std::vector<Step>& steps);
    void TearDown() override;

  private:
    std::vector<std::pair<std::string, Image>> kept_;
};

} // namespace e2e

#define E2E_NEED_XVFB()                                                                            \
    do {                                                                                           \
        if (!xdrive::xvfbAvailable()) {                                                            \
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";                         \
        }                                                                                          \
    } while (false)
