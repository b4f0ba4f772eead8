// Self-test of the X driver and the snapshot tool, driving the probe program in a private Xvfb.
#include "xdrive.h"
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace xdrive;

namespace {

// Upper bound for steps that are expected to succeed; tests that expect a timeout pass a short
// limit of their own.
const Millis wait{20000};
// Must equal the size the probe gives to glutInitWindowSize, since whole pictures are compared
// against filled images of this size.
const int probeW = 540, probeH = 420;
// Grey is the probe's starting clear colour: 0.25 * 255 = 63.75, which rounds to 64. The others
// are the colours its r, g, b, w and k keys set.
const Rgb grey{64, 64, 64}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    black{0, 0, 0};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave only the helper and the test would run on.
#define NEED_XVFB()                                                                                \
    if (!xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)"

// Owns a fresh directory that is deleted with its contents at the end of the scope. Pass it by
// reference, since a copy's destructor would delete the same directory.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string and
        // not a literal.
        std::string name = (fs::temp_directory_path() / "xdrive-test-XXXXXX").string();
        if (!mkdtemp(name.data())) throw Error("mkdtemp failed");
        // Symbolic links are resolved because the probe prints the result of getcwd, and a test
        // compares that text with this path.
        path = fs::canonical(name);
    }
    ~TempDir() { fs::remove_all(path); }
};

Image readPng(const fs::path& path) {
    return Image::loadPng(path.string());
}

// Signal 0 delivers nothing and only checks that the pid exists. A killed child that nobody has
// waited for still exists, so this is true only once the process has also been reaped.
bool processGone(pid_t pid) {
    return kill(pid, 0) == -1 && errno == ESRCH;
}

// The probe running in its own server, its window found and the pointer in it.
struct Session {
    // The member order matters: the probe needs the directory and the display, and the connection
    // needs the server. Destruction runs in reverse, so the connection closes first, then the
    // probe ends, then the server, and the directory goes last.
    TempDir dir;
    Xvfb xvfb;
    Program probe{XDRIVE_PROBE, {"alpha", "beta"}, dir.path.string(), xvfb.display()};
    Connection dpy{xvfb.display()};
    Window win = 0;
    // The picture that the next change is measured against, and the one saved when a test fails.
    Image last;

    Session() {
        // Passing the probe lets the search end early if the program exits instead of opening its
        // window.
        auto found = findWindow(dpy, "xdrive probe", wait, &probe);
        if (!found) throw Error("no probe window; its stderr: " + probe.stderrText());
        win = *found;
        // With no window manager to assign the focus, keys go to the window under the pointer, so
        // this has to come before any sendKey.
        pointerInto(dpy, win);
        last = captureSettled(dpy, win, probe);
    }
};

class Probe : public ::testing::Test {
  protected:
    void SetUp() override {
        NEED_XVFB();
        // Built here and not as a plain member, so that no server is started before the check for
        // Xvfb has passed.
        s = std::make_unique<Session>();
    }
    // Keeps the picture of a failing run next to the test binary.
    void TearDown() override {
        // The session is null when the test was skipped or its constructor threw, and the width is
        // zero when there is no picture.
        if (HasFailure() && s && s->last.width) {
            std::string name =
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-failed.png";
            s->last.savePng(name);
            std::cerr << "last picture saved to " << fs::absolute(name) << "\n";
        }
    }
    std::unique_ptr<Session> s;
};

TEST_F(Probe, WindowHasItsTitleSizeAndFirstFrame) {
    EXPECT_EQ(windowTitle(s->dpy, s->win), "xdrive probe");
    Size size = clientSize(s->dpy, s->win);
    EXPECT_EQ(size.width, probeW);
    EXPECT_EQ(size.height, probeH);
    EXPECT_EQ(s->last.differingPixels(Image::filled(probeW, probeH, grey)), 0);
}

// Each colour must differ from the one before it, because captureChanged waits for a difference;
// red can return at the end because black precedes it.
TEST_F(Probe, EachKeyReachesTheProgramAndChangesThePicture) {
    const struct {
        const char* key;
        Rgb colour;
    } cases[] = {{"r", red}, {"g", green}, {"b", blue}, {"w", white}, {"k", black}, {"r", red}};
    for (const auto& c : cases) {
        sendKey(s->dpy, c.key);
        auto img = captureChanged(s->dpy, s->win, s->last, wait);
        ASSERT_TRUE(img) << "the picture did not change after " << c.key;
        // Stored before the comparison, so a wrong picture is the one TearDown saves, and the next
        // key is measured against it.
        s->last = *img;
        EXPECT_EQ(img->differingPixels(Image::filled(probeW, probeH, c.colour)), 0) << c.key;
    }
    // No wait is needed: the probe prints and flushes a key before it redraws, so a changed
    // picture means its line is already written.
    EXPECT_NE(s->probe.stdoutText().find("key r\nkey g\nkey b\nkey w\nkey k\nkey r\n"),
              std::string::npos)
        << s->probe.stdoutText();
}

// These keys are checked through the probe's output because x, space and N leave the picture as it
// is. A capital N arrives only if Shift is held, and the space shows up as the second blank in
// "key  ".
TEST_F(Probe, KeyScriptArrivesInOrderWithShiftAndSpace) {
    sendKeys(s->dpy, "x space N*2 g");
    EXPECT_TRUE(s->probe.waitOutput("key x\nkey  \nkey N\nkey N\nkey g\n", wait))
        << s->probe.stdoutText();
    EXPECT_THROW(sendKey(s->dpy, "nosuchkey"), Error);
}

TEST_F(Probe, StdoutStderrWorkingDirectoryAndArguments) {
    EXPECT_TRUE(s->probe.waitOutput(
        "xdrive probe in " + s->dir.path.string() + ", args: alpha beta\n", wait))
        << s->probe.stdoutText();
    // The probe writes this before it creates its window, and the session has already found that
    // window.
    EXPECT_EQ(s->probe.stderrText(), "probe ready\n");
}

TEST(ProbeExit, QuitKeysGiveTheirExitStatus) {
    NEED_XVFB();
    const struct {
        const char* key;
        int status;
    } cases[] = {{"q", 0}, {"e", 3}};
    // Each key ends the probe, so every case needs a session of its own.
    for (const auto& c : cases) {
        Session s;
        sendKey(s.dpy, c.key);
        // Comparing optionals keeps a wait that ran out, which gives an empty value, apart from
        // exit status 0.
        EXPECT_EQ(s.probe.waitExit(wait), std::optional<int>(c.status)) << c.key;
    }
}

TEST(ProbeExit, ServerAndProgramAreGoneAfterwards) {
    NEED_XVFB();
    pid_t server, program;
    {
        Session s;
        // The pids are copied out while the session lives, and both processes are checked to exist
        // first, so that their absence afterwards proves the destructors ended them.
        server = s.xvfb.pid();
        program = s.probe.pid();
        ASSERT_FALSE(processGone(server));
        ASSERT_FALSE(processGone(program));
    }
    EXPECT_TRUE(processGone(server));
    EXPECT_TRUE(processGone(program));
}

TEST(NoWindow, ProgramThatNeverOpensOneEndsTheWaitByTimeout) {
    NEED_XVFB();
    Xvfb xvfb;
    Connection dpy(xvfb.display());
    Program sleeper("sleep", {"60"}, "", xvfb.display());
    EXPECT_FALSE(findWindow(dpy, "xdrive probe", Millis(1000), &sleeper));
    // Rules out the other reason for an empty result, that the program had exited.
    EXPECT_TRUE(sleeper.running());
}

TEST(NoWindow, ProgramThatExitsEndsTheWaitWithItsStatus) {
    NEED_XVFB();
    Xvfb xvfb;
    Connection dpy(xvfb.display());
    Program quitter("sh", {"-c", "exit 5"}, "", xvfb.display());
    EXPECT_FALSE(findWindow(dpy, "xdrive probe", wait, &quitter));
    // A zero wait suffices because findWindow returned only after the program's exit.
    EXPECT_EQ(quitter.waitExit(Millis(0)), std::optional<int>(5));
}

TEST(Program, StatusOutputAndEnvironment) {
    // The display is just text here, so no server is needed. Death by a signal is reported as in a
    // shell, 128 plus the signal number: SIGKILL gives 128 + 9 = 137. Output written before the
    // kill must still be collected.
    const struct {
        const char* script;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"echo \"$DISPLAY $XDRIVE_A\"; exit 0", 0, ":42 one\n", ""},
        {"echo out; echo err >&2; exit 5", 5, "out\n", "err\n"},
        {"printf unflushed; kill -9 $$", 128 + SIGKILL, "unflushed", ""},
    };
    for (const auto& c : cases) {
        Program p("sh", {"-c", c.script}, "", ":42", {"XDRIVE_A=one"});
        EXPECT_EQ(p.waitExit(wait), std::optional<int>(c.status)) << c.script;
        EXPECT_EQ(p.stdoutText(), c.out) << c.script;
        EXPECT_EQ(p.stderrText(), c.err) << c.script;
    }
}

TEST(Program, StillRunningIsReportedAndKilledOnDestruction) {
    pid_t pid;
    {
        Program p("sleep", {"60"}, "", "");
        pid = p.pid();
        EXPECT_FALSE(p.waitExit(Millis(100)));
    }
    // Holds only if the destructor both kills the child and waits for it.
    EXPECT_TRUE(processGone(pid));
}

TEST(Program, StartFailuresAreErrorsNamingTheCause) {
    // The second case uses a program that exists, so the working directory is the only possible
    // cause and the message must name it.
    const struct {
        const char* path;
        const char* workdir;
        const char* named;
    } cases[] = {{"/nonexistent/prog", "", "/nonexistent/prog"},
                 {"true", "/nonexistent/dir", "/nonexistent/dir"}};
    for (const auto& c : cases) {
        try {
            Program p(c.path, {}, c.workdir, "");
            ADD_FAILURE() << c.path << " started";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(XvfbServer, MissingExecutableIsAClearError) {
    try {
        Xvfb x(Millis(1000), "/nonexistent/Xvfb");
        ADD_FAILURE() << "a server started";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("xvfb package"), std::string::npos) << e.what();
    }
}

TEST(KeyScript, NamesAndRepeats) {
    using Keys = std::vector<std::string>;
    // Blanks and tabs separate keys, surplus ones are ignored, and name*count repeats a key: "n*3
    // l" gives n, n, n, l.
    const struct {
        const char* script;
        Keys keys;
    } cases[] = {{"", {}},
                 {"  n space\tb  ", {"n", "space", "b"}},
                 {"n*3 l", {"n", "n", "n", "l"}},
                 {"Left*2", {"Left", "Left"}}};
    for (const auto& c : cases)
        EXPECT_EQ(parseKeyScript(c.script), c.keys) << c.script;
    // A missing name or count, a zero, a negative and a non-number are all rejected instead of
    // being read as no presses.
    for (const char* bad : {"n*", "*3", "n*0", "n*x", "n*-1"})
        EXPECT_THROW(parseKeyScript(bad), Error) << bad;
}

TEST(ImageHelpers, DifferingPixelsAndBrightness) {
    Image a = Image::filled(4, 3, black);
    Image b = a;
    EXPECT_EQ(a.differingPixels(b), 0);
    // Pixels are stored row by row, three bytes each, so (x, y) starts at 3 * (y * width + x).
    // Here (1, 1) is pixel 1 * 4 + 1 = 5, and + 2 selects its blue byte.
    b.pixels[3 * 5 + 2] = 1; // one channel of pixel (1, 1)
    b.pixels[3 * 11] = 9;    // pixel (3, 2)
    EXPECT_EQ(a.differingPixels(b), 2);
    EXPECT_EQ(b.at(1, 1), (Rgb{0, 0, 1}));
    // Valid x runs from 0 to 3; without the bounds check, (4, 0) would silently read pixel (0, 1).
    EXPECT_THROW(b.at(4, 0), Error);
    // Images of different sizes count as wholly different: 5 * 3 = 15, although the area they
    // share is equally black.
    EXPECT_EQ(a.differingPixels(Image::filled(5, 3, black)), 15);

    // Brightness is a weighted sum of the channels, and the three weights add up to 1, which is
    // why white gives 1.
    const struct {
        Rgb colour;
        double mean;
    } cases[] = {{black, 0}, {white, 1}, {red, 0.2126}, {green, 0.7152}, {blue, 0.0722}};
    for (const auto& c : cases)
        EXPECT_NEAR(Image::filled(2, 2, c.colour).meanBrightness(), c.mean, 1e-9);
    Image half = Image::filled(2, 1, white);
    half.pixels[0] = half.pixels[1] = half.pixels[2] = 0;
    EXPECT_NEAR(half.meanBrightness(), 0.5, 1e-9);
}

TEST(ImageHelpers, SavePngWritesThePixelsExactlyAndLoadPngReadsThemBack) {
    TempDir dir;
    Image img;
    img.width = 3;
    img.height = 2;
    // Eighteen bytes are 3 * 2 pixels of three channels. The values run from 3 to 241 without
    // repeats, so swapped channels or rows would be noticed.
    for (int i = 0; i < 18; ++i)
        img.pixels.push_back(static_cast<unsigned char>(i * 14 + 3));
    img.savePng((dir.path / "x.png").string());
    EXPECT_EQ(readPng(dir.path / "x.png"), img);
    EXPECT_THROW(img.savePng((dir.path / "no" / "x.png").string()), Error);
    std::ofstream(dir.path / "bad.png") << "not a picture";
    EXPECT_THROW(readPng(dir.path / "bad.png"), Error);
    EXPECT_THROW(readPng(dir.path / "none.png"), Error);
}

TEST(OpenWatch, RecordsTheFilesAProgramOpened) {
    TempDir dir;
    std::ofstream(dir.path / "a.txt") << "a";
    std::ofstream(dir.path / "b.txt") << "b";
    // Started after the files are written, so the test's own opens are not recorded, and before
    // cat, so that its open is.
    OpenWatcher watch(dir.path.string());
    Program cat("cat", {"a.txt"}, dir.path.string(), "");
    ASSERT_EQ(cat.waitExit(wait), std::optional<int>(0));
    EXPECT_TRUE(watch.wasOpened("a.txt"));
    EXPECT_FALSE(watch.wasOpened("b.txt"));
}

#ifdef KENDO_SNAPSHOT
// Runs the snapshot tool on the probe; gives its exit status.
int snapshot(const TempDir& dir, std::vector<std::string> args, std::string* err = nullptr,
             std::string* out = nullptr) {
    Program tool(KENDO_SNAPSHOT, args, dir.path.string(), "");
    auto status = tool.waitExit(Millis(60000));
    if (err) *err = tool.stderrText();
    if (out) *out = tool.stdoutText();
    // -1 stands for a tool still running after a minute; no test expects that status.
    return status.value_or(-1);
}

TEST(Snapshot, SavesTheFinalPictureAndOnePerKey) {
    NEED_XVFB();
    TempDir dir;
    ASSERT_EQ(snapshot(dir, {"--every", "--title", "xdrive probe", XDRIVE_PROBE, "r g*2", "o.png"}),
              0);
    // The second g changes nothing on screen yet must still give a picture, so the tool cannot
    // insist on a visible change after each key.
    const struct {
        const char* file;
        Rgb colour;
    } cases[] = {{"o-001.png", red}, {"o-002.png", green}, {"o-003.png", green}, {"o.png", green}};
    for (const auto& c : cases)
        EXPECT_EQ(
            readPng(dir.path / c.file).differingPixels(Image::filled(probeW, probeH, c.colour)), 0)
            << c.file;
    EXPECT_FALSE(fs::exists(dir.path / "o-004.png"));
}

TEST(Snapshot, NoKeysGiveTheFirstFrameAndTheProgramsFolderIsTheWorkdir) {
    NEED_XVFB();
    TempDir dir;
    // The empty key script has to be passed as an argument; leaving it out is a usage error.
    ASSERT_EQ(snapshot(dir, {"--title", "xdrive probe", XDRIVE_PROBE, "", "first.png"}), 0);
    EXPECT_EQ(readPng(dir.path / "first.png").differingPixels(Image::filled(probeW, probeH, grey)),
              0);
}

// With --echo the program's own lines come first, then where the picture is; without, only that.
TEST(Snapshot, EchoGivesTheProgramsOutputBeforeThePicturesPath) {
    NEED_XVFB();
    for (bool echo : {true, false}) {
        TempDir dir;
        std::vector<std::string> args = {"--title", "xdrive probe", XDRIVE_PROBE, "r", "o.png"};
        if (echo) args.insert(args.begin(), "--echo");
        std::string err, out;
        ASSERT_EQ(snapshot(dir, args, &err, &out), 0) << err;
        const auto key = out.find("key r\n"), saved = out.find("kendo_snapshot: saved o.png");
        ASSERT_NE(saved, std::string::npos) << out;
        if (echo) {
            // A missing text fails these comparisons too, because npos is larger than any real
            // position.
            EXPECT_LT(out.find("xdrive probe in "), key) << out;
            EXPECT_LT(key, saved) << out;
            EXPECT_NE(err.find("probe ready"), std::string::npos) << err;
        } else {
            EXPECT_EQ(key, std::string::npos) << out;
            EXPECT_EQ(err, "");
        }
    }
}

TEST(Snapshot, AnimatedGifOfThePerKeyFrames) {
    NEED_XVFB();
    if (!fs::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    TempDir dir;
    ASSERT_EQ(
        snapshot(dir, {"--gif", "o.gif", "--title", "xdrive probe", XDRIVE_PROBE, "r b", "o.png"}),
        0);
    std::ifstream gif(dir.path / "o.gif", std::ios::binary);
    // Zero-filled and compared by length, so a missing or short file gives a mismatch.
    char magic[6] = {};
    gif.read(magic, 6);
    EXPECT_EQ(std::string(magic, 6), "GIF89a");
}

TEST(Snapshot, FailuresExitNonZeroWithAClearMessage) {
    NEED_XVFB();
    TempDir bin;
    fs::path sleeper = bin.path / "sleeper";
    // The temporary stream closes the script at the end of this statement, which matters because
    // Linux refuses to execute a file still open for writing. The exec makes sleep take over the
    // shell's process, leaving no child behind.
    std::ofstream(sleeper) << "#!/bin/sh\nexec sleep 60\n";
    fs::permissions(sleeper, fs::perms::owner_all);
    // Status 2 is for a command line that cannot be used, 1 for a run that failed. In "r d g" the
    // window disappears half a second before the probe exits, and the tool must still report the
    // exit status.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--timeout", "1", sleeper.string(), "", "o.png"}, 1, "no window"},
        {{"/bin/false", "", "o.png"}, 1, "exited with status 1"},
        {{"--title", "xdrive probe", XDRIVE_PROBE, "r e g", "o.png"}, 1, "exited with status 3"},
        {{"--title", "xdrive probe", XDRIVE_PROBE, "r d g", "o.png"}, 1, "exited with status 3"},
        {{"/nonexistent/prog", "", "o.png"}, 2, "no program /nonexistent/prog"},
        {{"--title", "xdrive probe", XDRIVE_PROBE, "nosuchkey", "o.png"}, 1, "nosuchkey"},
        {{XDRIVE_PROBE, "o.png"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::string err;
        EXPECT_EQ(snapshot(dir, c.args, &err), c.status) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // No picture may be left behind, even where an r was drawn before the failure.
        EXPECT_FALSE(fs::exists(dir.path / "o.png")) << c.message;
    }
}
#endif

} // namespace
