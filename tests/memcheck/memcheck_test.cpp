// kendo_scene run for real in a private X server: under valgrind's memcheck through a scripted
// session of every key it knows, and without valgrind through a long session whose peak memory
// must not grow once every kind of frame has been drawn.
#include "programs.h"
#include "xdrive.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using xdrive::Millis;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTitle = kWindow.title;

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh folder holding the four stage images, removed with its contents at the end.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string name = (fs::temp_directory_path() / "kendo-memcheck-XXXXXX").string();
        if (!mkdtemp(name.data())) throw xdrive::Error("cannot create a scratch folder " + name);
        path = fs::canonical(name);
        xdrive::Program tool(KENDO_TEXTURES, {path.string()}, "", "");
        if (tool.waitExit(Millis(60000)) != std::optional<int>(0))
            throw xdrive::Error("the texture tool failed: " + tool.stderrText());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

// One run of a command line whose program opens the kendo_scene window.
class Session {
  public:
    Session(const xdrive::Xvfb& server, const std::vector<std::string>& command, const Scratch& dir,
            const std::vector<std::string>& env)
        : program_(command.front(), {command.begin() + 1, command.end()}, dir.path.string(),
                   server.display(), env),
          dpy_(server.display()) {}

    xdrive::Program& program() { return program_; }

    void open(Millis timeout) {
        auto found = xdrive::findWindow(dpy_, kTitle, timeout, &program_);
        ASSERT_TRUE(found) << "no window: " << output();
        win_ = *found;
        xdrive::pointerInto(dpy_, win_);
        ASSERT_TRUE(program_.waitIdle(Millis(300), timeout)) << "no first frame: " << output();
    }

    // Types the keys and waits until the program has drawn the frame of the last one: it is
    // then idle, since it draws only in answer to a key.
    void play(const std::string& script, Millis timeout) {
        xdrive::sendKeys(dpy_, script);
        ASSERT_TRUE(program_.waitIdle(Millis(300), timeout))
            << "still busy or gone after the keys \"" << script << "\": " << output();
        keys_ += xdrive::parseKeyScript(script).size();
    }

    xdrive::Image picture() { return xdrive::captureStable(dpy_, win_); }

    std::optional<int> quit(Millis timeout) {
        xdrive::sendKey(dpy_, "q");
        return program_.waitExit(timeout);
    }

    std::size_t keys() const { return keys_; }

    std::string output() {
        auto status = program_.waitExit(Millis(0));
        return (status ? "exit status " + std::to_string(*status) : std::string("running")) +
               "; stdout \"" + program_.stdoutText() + "\"; stderr \"" + program_.stderrText() +
               "\"";
    }

  private:
    xdrive::Program program_;
    xdrive::Connection dpy_;
    xdrive::Window win_ = 0;
    std::size_t keys_ = 0;
};

// What a memcheck log says: its error records and its leak records (each the lines of one
// record, the "==PID==" prefix removed), and the summary lines.
struct Log {
    std::vector<std::vector<std::string>> errors, leaks;
    std::string errorSummary, definitelyLost;
};

bool isFrame(const std::string& line) {
    static const std::regex frame(R"(^\s+(at|by) 0x[0-9A-Fa-f]+: )");
    return std::regex_search(line, frame);
}

// A frame in the program itself: its binary, or one of its source files.
bool ownFrame(const std::string& line) {
    return isFrame(line) && (line.find("/kendo_scene)") != std::string::npos ||
                             line.find(std::string("(") + KENDO_SOURCE_DIR) != std::string::npos);
}

Log parse(const std::string& text) {
    static const std::regex prefix(R"(^==\d+== ?)");
    Log log;
    std::vector<std::string> record;
    auto close = [&] {
        // A record with a stack is an error or a leak; the header and the summaries have none.
        bool stack = false;
        for (const auto& l : record)
            stack = stack || isFrame(l);
        if (stack)
            (record[0].find(" lost in loss record ") != std::string::npos ? log.leaks : log.errors)
                .push_back(record);
        record.clear();
    };
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, prefix)) continue;
        line = std::regex_replace(line, prefix, "");
        if (line.rfind("ERROR SUMMARY:", 0) == 0) log.errorSummary = line;
        if (line.find("definitely lost:") != std::string::npos) log.definitelyLost = line;
        if (line.empty()) {
            if (!record.empty()) close();
        } else {
            record.push_back(line);
        }
    }
    if (!record.empty()) close();
    return log;
}

std::string joined(const std::vector<std::string>& record) {
    std::string s;
    for (const auto& l : record)
        s += l + "\n";
    return s;
}

// What the test asserts on a memcheck log: each kind of record counted, with its first record
// kept for the failure message.
struct Count {
    int n = 0;
    std::string first;
    void add(const std::vector<std::string>& record) {
        if (n++ == 0) first = joined(record);
    }
};

struct Findings {
    Count invalid;       // invalid reads and writes
    Count uninitialised; // uses of uninitialised values with the program's code in the stack
    Count programLeaks;  // blocks definitely lost that the program's code allocated
};

Findings judge(const Log& log) {
    Findings f;
    for (const auto& e : log.errors) {
        if (e[0].rfind("Invalid read", 0) == 0 || e[0].rfind("Invalid write", 0) == 0)
            f.invalid.add(e);
        bool own = false;
        for (const auto& l : e)
            own = own || ownFrame(l);
        if (e[0].find("uninitialised") != std::string::npos && own) f.uninitialised.add(e);
    }
    // The allocating function is the first frame below the allocator, which lives in
    // valgrind's preloaded library.
    for (const auto& leak : log.leaks) {
        if (leak[0].find("definitely lost") == std::string::npos) continue;
        for (const auto& l : leak)
            if (isFrame(l) && l.find("vgpreload_memcheck") == std::string::npos) {
                if (ownFrame(l)) f.programLeaks.add(leak);
                break;
            }
    }
    return f;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs kendo_scene under memcheck through `script` (key scripts played one after another),
// quits it with "q" and checks the log. `env` chooses the GL driver's settings.
void memcheckRun(const char* what, const std::vector<std::string>& script,
                 const std::vector<std::string>& env) {
    if (!xdrive::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (!onPath("valgrind")) GTEST_SKIP() << "valgrind is not installed (Debian package valgrind)";
    const auto start = Clock::now();
    Scratch dir;
    const fs::path logFile = dir.path / "memcheck.log";
    xdrive::Xvfb server;
    Session s(server,
              {"valgrind", "--tool=memcheck", "--error-exitcode=3", "--track-origins=yes",
               std::string("--suppressions=") + KENDO_SUPPRESSIONS, "--leak-check=full",
               "--show-leak-kinds=definite", "--errors-for-leak-kinds=none",
               "--fullpath-after=", "--log-file=" + logFile.string(), KENDO_SCENE},
              dir, env);
    // Everything is slow under memcheck: start-up reads and uploads the images, and each frame
    // runs the driver's vertex work on the synthetic CPU.
    ASSERT_NO_FATAL_FAILURE(s.open(Millis(180000)));
    for (const auto& keys : script) {
        const auto count = xdrive::parseKeyScript(keys).size();
        ASSERT_NO_FATAL_FAILURE(s.play(keys, Millis(60000 + 8000 * count)));
    }
    const auto status = s.quit(Millis(180000));
    const Log log = parse(readFile(logFile));
    const Findings f = judge(log);
    std::printf("memcheck %s: %zu keys in %.0f s; %s; %zu error records, %d invalid reads or "
                "writes, %d uses of uninitialised values from the program, %d blocks lost by the "
                "program; leaks: %s\n",
                what, s.keys(), secondsSince(start), log.errorSummary.c_str(), log.errors.size(),
                f.invalid.n, f.uninitialised.n, f.programLeaks.n, log.definitelyLost.c_str());
    // Status 3 is memcheck's: some error that no suppression covers.
    EXPECT_EQ(status, std::optional<int>(0))
        << s.output()
        << (log.errors.empty() ? "" : "\nfirst error record:\n" + joined(log.errors[0]));
    EXPECT_FALSE(log.errorSummary.empty()) << "no summary in the log:\n" << readFile(logFile);
    EXPECT_EQ(f.invalid.n, 0) << f.invalid.first;
    EXPECT_EQ(f.uninitialised.n, 0) << f.uninitialised.first;
    EXPECT_EQ(f.programLeaks.n, 0) << f.programLeaks.first;
}

// Walk, run and strike up to the dojo's closed end, orbit and zoom both ways, turn round and walk
// out through the open side into the garden, the extra lighting on and off twice: 320 keys.
const std::vector<std::string> kSession = {
    "n*30 h*30 j*10", "z*5 x*5 a*6 s*10 l", "b*21 h*50 space*5",
    "n*5 h*50 l",     "x*10 a*4 b*10 h*40", "j*10 m*5 z*5 l h*5 l",
};

// Softpipe renders without a JIT, which memcheck follows well. Filling the pixels of one frame
// takes it seconds under memcheck and happens entirely inside the driver, on the driver's own
// copies of the images, so the long session skips that stage of the driver; a short one draws
// every pixel.
TEST(MemcheckScene, ScriptedSessionIsCleanUnderMemcheck) {
    memcheckRun("session", kSession, {"GALLIUM_DRIVER=softpipe", "SOFTPIPE_DEBUG=no_rast"});
}

TEST(MemcheckScene, FullyDrawnFramesAreCleanUnderMemcheck) {
    memcheckRun("drawn", {"n h j space b m z x a s", "l n h j l"}, {"GALLIUM_DRIVER=softpipe"});
}

// Peak and current resident memory of a process, in kB, from /proc.
struct Memory {
    long peak = -1, resident = -1;
};

Memory memoryOf(pid_t pid) {
    Memory m;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::stol(line.substr(6));
        if (line.rfind("VmRSS:", 0) == 0) m.resident = std::stol(line.substr(6));
    }
    return m;
}

// A hundred keys with every key of the program, the lighting on and off once.
const char* const kHundred = "n*15 h*15 j*10 space*5 b*9 n*10 m*4 z*5 x*5 a*6 s*6 l h*8 l";

// Softpipe again: llvmpipe compiles new shader variants lazily as new views come up, so its
// peak climbs by a megabyte or two over the first several hundred keys and only then levels off;
// softpipe has no JIT and its peak is reached with the first frames.
TEST(MemcheckScene, PeakMemoryStaysFlatFromAHundredToAThousandKeys) {
    if (!xdrive::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_EQ(xdrive::parseKeyScript(kHundred).size(), 100u);
    const auto start = Clock::now();
    Scratch dir;
    xdrive::Xvfb server;
    Session s(server, {KENDO_SCENE}, dir, {"GALLIUM_DRIVER=softpipe"});
    ASSERT_NO_FATAL_FAILURE(s.open(Millis(60000)));
    ASSERT_NO_FATAL_FAILURE(s.play(kHundred, Millis(120000)));
    const Memory at100 = memoryOf(s.program().pid());
    const xdrive::Image after100 = s.picture();
    for (int i = 0; i < 9; ++i)
        ASSERT_NO_FATAL_FAILURE(s.play(kHundred, Millis(120000)));
    const Memory at1000 = memoryOf(s.program().pid());
    const xdrive::Image after1000 = s.picture();
    std::printf(
        "memory: peak %ld kB after %d keys, %ld kB after %zu keys (resident %ld and %ld kB); "
        "%.0f s\n",
        at100.peak, 100, at1000.peak, s.keys(), at100.resident, at1000.resident,
        secondsSince(start));
    ASSERT_GT(at100.peak, 0);
    // Within 1%, 2 MB here: the rise seen in clean runs is up to about the size of one 540 by
    // 420 colour buffer (0.9 MB), while 2.5 kB lost a frame would show over 900 frames.
    const long allowed = at100.peak / 100;
    EXPECT_LE(at1000.peak - at100.peak, allowed);
    EXPECT_LE(at1000.resident - at100.resident, allowed);
    // The keys were handled: the figure has gone somewhere else.
    EXPECT_NE(after100, after1000);
    EXPECT_EQ(s.quit(Millis(30000)), std::optional<int>(0)) << s.output();
}

} // namespace
