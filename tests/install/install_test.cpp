// An install into a temporary prefix, moved elsewhere afterwards: each launcher, started from a
// folder without textures and given the display as an argument, opens the program's window, and
// "q" ends it with status 0; with no display it says so and ends with status 1.
#include "images.h"
#include "programs.h"
#include "xdrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xdrive::Millis;

const Millis kWait{30000};
const std::string kTitle = kWindow.title;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string name = (fs::temp_directory_path() / "kendo-install-XXXXXX").string();
        if (!mkdtemp(name.data())) throw xdrive::Error("cannot create " + name);
        path = fs::canonical(name);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::string tail(const xdrive::Program& p) {
    return "\n--- stdout:\n" + p.stdoutText() + "--- stderr:\n" + p.stderrText();
}

TEST(Install, LaunchersStartThePrograms) {
    if (!xdrive::xvfbAvailable()) GTEST_SKIP() << "no Xvfb";
    TempDir tmp;
    const fs::path first = tmp.path / "first", moved = tmp.path / "moved", work = tmp.path / "work";
    {
        xdrive::Program install(KENDO_CMAKE, {"--install", KENDO_BUILD_DIR, "--prefix", first}, "",
                                "");
        auto status = install.waitExit(Millis(120000));
        ASSERT_EQ(status, 0) << tail(install);
    }
    fs::rename(first, moved);
    fs::create_directories(work);
    for (const char* texture : kStageImages)
        EXPECT_TRUE(fs::is_regular_file(moved / "lib/orvante" / texture)) << texture;
    fs::create_symlink(moved / "bin/kendo_scene", work / "orvante");

    xdrive::Xvfb xvfb;
    xdrive::Connection dpy(xvfb.display());
    const fs::path launchers[] = {moved / "bin/kendo_scene", moved / "bin/kendo_plain",
                                  moved / "bin/kendo_poser", work / "orvante"};
    for (const fs::path& launcher : launchers) {
        SCOPED_TRACE(launcher.string());
        ASSERT_TRUE(fs::is_regular_file(launcher));
        // No DISPLAY in the environment: the window opens only if the argument reaches GLUT.
        xdrive::Program program(launcher, {"-display", xvfb.display()}, work, "", {"DISPLAY="});
        auto win = xdrive::findWindow(dpy, kTitle, kWait, &program);
        ASSERT_TRUE(win) << "no window" << tail(program);
        xdrive::pointerInto(dpy, *win);
        xdrive::Image frame = xdrive::captureSettled(dpy, *win, program, kWait);
        const xdrive::Image blank = xdrive::Image::filled(frame.width, frame.height, {0, 0, 0});
        EXPECT_GT(frame.differingPixels(blank), 1000) << "a blank first frame";
        xdrive::sendKey(dpy, "q");
        EXPECT_EQ(program.waitExit(kWait), 0) << tail(program);
    }
    // With no display at all, each says in one line that it needs one and ends with status 1.
    for (const fs::path& launcher : launchers) {
        SCOPED_TRACE(launcher.string());
        xdrive::Program program(launcher, {}, work, "", {"DISPLAY="});
        EXPECT_EQ(program.waitExit(kWait), 1) << tail(program);
        EXPECT_NE(program.stderrText().find("needs an X display"), std::string::npos)
            << tail(program);
    }
}

} // namespace
