// The programs run as a hostile or clumsy user runs them: standard descriptors closed, a console
// that has gone away, images that are FIFOs or far larger than GL takes. Each must start and end
// with its status, on "q" or during start-up as for an empty file, never hang, and stay under 1 GB.
#include "e2e.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace e2e;

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMemoryBoundKb = 1024 * 1024;

// What one of descriptors 0 to 2 is when the program starts. A gone console is the write end of a
// pipe whose read end was closed, as `| head -c 1` leaves it once head has its byte; a pipe is one
// whose read end the test holds.
enum class Fd { Null, File, Closed, Gone, Pipe };
using Console = std::array<Fd, 3>;
const Console kPlainConsole = {Fd::Null, Fd::File, Fd::File};

// /proc/PID/status field in kB, or -1.
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// User and system ticks from /proc/PID/stat, or -1.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const auto end = stat.rfind(") ");
    if (end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string skip;
    long user = 0, system = 0;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    fields >> user >> system;
    return user + system;
}

// One program run with its descriptors set up as `console` says. Every wait watches the peak
// resident memory and kills the program past 1 GB, so that a fault costs no more than that.
class Launch {
  public:
    Launch(const Server& server, const std::string& name, const Scratch& dir,
           const Console& console)
        : dpy_(server.display()) {
        std::vector<std::string> env = {"DISPLAY=" + server.display()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string path = binary(name), workdir = dir.path.string();
        int from[3] = {-1, -1, -1};
        for (int fd = 0; fd < 3; ++fd)
            from[fd] = source(console[fd], fd);
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls here: the test may have threads.
            for (int fd = 0; fd < 3; ++fd)
                if (from[fd] < 0 ? close(fd) != 0 && errno != EBADF : dup2(from[fd], fd) < 0)
                    _exit(126);
            if (close_range(3, ~0u, 0) != 0) _exit(126);
            std::signal(SIGPIPE, SIG_DFL);
            if (chdir(workdir.c_str()) != 0) _exit(126);
            char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        for (int fd : from)
            if (fd >= 0 && fd != out_) close(fd);
        if (pid_ < 0) throw xdrive::Error("fork failed");
    }
    ~Launch() {
        if (!status_) {
            kill(pid_, SIGKILL);
            reap(0);
        }
        if (out_ >= 0) close(out_);
        closeReader();
    }

    long peakKb() const { return peakKb_; }
    bool overBound() const { return overBound_; }

    // The exit status (128 + signal), or nothing while it runs after `timeout`.
    std::optional<int> waitExit(Millis timeout = kWait) {
        for (auto end = Clock::now() + timeout; !status_;) {
            watch();
            if (reap(WNOHANG) || Clock::now() >= end) break;
            std::this_thread::sleep_for(Millis(10));
        }
        return status_;
    }

    // Waits for the window, moves the pointer in and gives the first settled picture.
    Image open() {
        for (auto end = Clock::now() + kWait; !win_;) {
            watch();
            if (!running()) throw xdrive::Error("the program ended before its window was found");
            if (Clock::now() >= end) throw xdrive::Error("no window");
            if (auto w = xdrive::findWindow(dpy_, kTitle, Millis(100))) win_ = *w;
        }
        xdrive::pointerInto(dpy_, win_);
        return settle();
    }

    Image press(const std::string& keys) {
        xdrive::sendKeys(dpy_, keys);
        return settle();
    }

    std::optional<int> quit() {
        xdrive::sendKey(dpy_, "q");
        return waitExit();
    }

    // What descriptor fd of the running program is, as /proc names it.
    std::string fdTarget(int fd) const {
        char buf[256];
        const std::string link = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "(closed)";
    }

    // The read end of the program's console, when it is a pipe; closing it is what `head` does.
    int reader() const { return reader_; }
    void closeReader() {
        if (reader_ >= 0) close(reader_);
        reader_ = -1;
    }

    // Standard output, when it went to a file.
    std::string out() const {
        std::string text;
        char buf[4096];
        off_t at = 0;
        for (ssize_t n; out_ >= 0 && (n = pread(out_, buf, sizeof buf, at)) > 0; at += n)
            text.append(buf, static_cast<size_t>(n));
        return text;
    }

  private:
    // The descriptor the child's fd is copied from, or -1 to leave it closed.
    int source(Fd kind, int fd) {
        switch (kind) {
        case Fd::Null:
            return ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        case Fd::File: {
            if (fd == 1 && out_ >= 0) return out_;
            char name[] = "/tmp/kendo-robust-XXXXXX";
            const int f = mkstemp(name);
            unlink(name);
            if (fd == 1) out_ = f;
            return f;
        }
        case Fd::Gone:
        case Fd::Pipe: {
            int p[2];
            if (pipe(p) != 0) return -1;
            if (kind == Fd::Gone)
                close(p[0]);
            else
                reader_ = p[0];
            return p[1];
        }
        case Fd::Closed:
            break;
        }
        return -1;
    }
    bool running() {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    bool reap(int flags) {
        int st = 0;
        rusage use{};
        if (wait4(pid_, &st, flags, &use) != pid_) return false;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        peakKb_ = std::max(peakKb_, use.ru_maxrss);
        return true;
    }
    void watch() {
        if (status_) return;
        peakKb_ = std::max(peakKb_, statusKb(pid_, "VmHWM"));
        if (peakKb_ > kMemoryBoundKb && !overBound_) {
            overBound_ = true;
            kill(pid_, SIGKILL);
        }
    }
    // Idle (no CPU used for 100 ms) and two captures apart agree.
    Image settle() {
        std::optional<Image> last;
        for (auto end = Clock::now() + kWait; Clock::now() < end;) {
            const long before = cpuTicks(pid_);
            std::this_thread::sleep_for(Millis(100));
            watch();
            if (!running()) throw xdrive::Error("the program ended");
            if (cpuTicks(pid_) != before) continue;
            Image img = xdrive::captureStable(dpy_, win_);
            if (last && *last == img) return img;
            last = std::move(img);
        }
        throw xdrive::Error("the picture did not settle");
    }

    xdrive::Connection dpy_;
    pid_t pid_ = -1;
    int out_ = -1;
    int reader_ = -1;
    xdrive::Window win_ = 0;
    std::optional<int> status_;
    long peakKb_ = 0;
    bool overBound_ = false;
};

// A named FIFO with a writer from the start: the test holds it open for reading and writing, so
// the program's reads wait for data instead of ending. feed() sends bytes, then zeros for ever
// when `endless`, until the destructor.
class FedFifo {
  public:
    explicit FedFifo(const fs::path& path) {
        if (mkfifo(path.c_str(), 0644) != 0) throw xdrive::Error("mkfifo " + path.string());
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd_ < 0) throw xdrive::Error("cannot open " + path.string());
    }
    void feed(std::string bytes, bool endless) {
        thread_ = std::thread([this, bytes = std::move(bytes), endless]() mutable {
            const std::string zeros(64 * 1024, '\0');
            while (!stop_ && !bytes.empty()) {
                pollfd p{fd_, POLLOUT, 0};
                if (poll(&p, 1, 20) <= 0) continue;
                const ssize_t n = write(fd_, bytes.data(), bytes.size());
                if (n <= 0) continue;
                bytes.erase(0, static_cast<size_t>(n));
                if (bytes.empty() && endless) bytes = zeros;
            }
        });
    }
    ~FedFifo() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }

  private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string describe(const Console& c) {
    static const char* const names[] = {"/dev/null", "a file", "closed", "a pipe with no reader",
                                        "a pipe"};
    std::string s;
    for (int fd = 0; fd < 3; ++fd)
        s += (fd ? ", " : "") + std::to_string(fd) + " " + names[static_cast<int>(c[fd])];
    return s;
}

class Robust : public PictureTest {
  protected:
    void SetUp() override {
        E2E_NEED_XVFB();
        server = std::make_unique<Server>();
    }
    // Peak memory of every run, in the test's log and its XML properties.
    void note(const std::string& what, const Launch& run) {
        std::cout << "peak memory " << run.peakKb() / 1024 << " MB: " << what << "\n";
        RecordProperty("peak_kB " + what, static_cast<int>(run.peakKb()));
        EXPECT_FALSE(run.overBound()) << "killed past 1 GB";
        EXPECT_LT(run.peakKb(), kMemoryBoundKb);
    }
    // Opens the window, keeps the picture after `keys` as `label`, runs `check` while the
    // program runs, quits with "q" expecting status 0 and notes the peak memory as `what`. An
    // error on the way (the program ended, or stopped drawing) fails this case only.
    Image lookAndQuit(Launch& run, const std::string& keys, const std::string& label,
                      const std::string& what, const std::function<void()>& check = {}) {
        Image img;
        try {
            run.open();
            img = keep(label, run.press(keys));
            if (check) check();
            EXPECT_EQ(run.quit(), std::optional<int>(0));
        } catch (const xdrive::Error& e) {
            ADD_FAILURE() << e.what() << "; status " << run.waitExit(Millis(0)).value_or(-1);
        }
        note(what, run);
        return img;
    }
    std::unique_ptr<Server> server;
};

// Closed descriptors are /dev/null by the time the program runs, so no connection takes them; a
// console with no reader fails its writes silently. Either way the program draws what it draws
// with a plain console and ends on "q" with status 0.
const Console kHostileConsoles[] = {
    {Fd::Null, Fd::Closed, Fd::File},     {Fd::Null, Fd::Closed, Fd::Closed},
    {Fd::Closed, Fd::Closed, Fd::Closed}, {Fd::Null, Fd::Gone, Fd::File},
    {Fd::Null, Fd::Gone, Fd::Gone},
};

class Consoles : public Robust, public ::testing::WithParamInterface<const char*> {};

TEST_P(Consoles, ClosedOrGoneChangesNothingButWhereTheMessagesGo) {
    const std::string name = GetParam();
    const bool scene = name == "kendo_scene";
    // kendo_scene with a short garden image: its message comes after the window has opened.
    Scratch dir;
    dir.addTextures();
    if (scene) dir.write(kGardenImage, tgaFile(2, 256, 256, 24, 600));
    const std::string keys = scene ? "b*21" : "w";
    Launch plain(*server, name, dir, kPlainConsole);
    const Image want = lookAndQuit(plain, keys, "plain-console", name + ", plain console");
    const std::string out = plain.out();
    EXPECT_EQ(out, bannerText(scene ? kSceneBanner : kUntexturedBanner) +
                       (scene ? "Error leyendo imagen\n" : ""));
    for (std::size_t i = 0; i < std::size(kHostileConsoles); ++i) {
        const Console& console = kHostileConsoles[i];
        SCOPED_TRACE(describe(console));
        Launch run(*server, name, dir, console);
        const Image img = lookAndQuit(
            run, keys, "console-" + std::to_string(i), name + ", " + describe(console), [&] {
                for (int fd = 0; fd < 3; ++fd)
                    EXPECT_TRUE(console[fd] != Fd::Closed || run.fdTarget(fd) == "/dev/null")
                        << "descriptor " << fd << " is " << run.fdTarget(fd);
            });
        EXPECT_EQ(img.differingPixels(want), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, Consoles, ::testing::Values("kendo_scene", "kendo_plain", "kendo_poser"),
                         [](const auto& program) { return std::string(program.param); });

// A console gone before a fatal image: the program still ends as it should, with status 1.
TEST_F(Robust, AGoneConsoleDoesNotChangeTheStatusOfAFailedStartUp) {
    Scratch dir;
    dir.addTextures();
    fs::remove(dir.path / kFloorImage);
    Launch run(*server, "kendo_scene", dir, {Fd::Null, Fd::Gone, Fd::Gone});
    EXPECT_EQ(run.waitExit(), std::optional<int>(1));
    note("kendo_scene, " + kFloorImage + " missing, console gone", run);
}

// The console goes away while the program runs, as `kendo_scene | head -c 1` does once head has
// its byte. The program waits at its first image, a FIFO fed only once the reader is gone, so the short
// garden image's message is sure to meet a pipe with no reader.
TEST_F(Robust, AConsoleThatGoesAwayWhileTheProgramRunsDoesNotEndIt) {
    Scratch plain, dir;
    plain.addTextures();
    plain.write(kGardenImage, tgaFile(2, 256, 256, 24, 600));
    Launch reference(*server, "kendo_scene", plain, kPlainConsole);
    const Image want =
        lookAndQuit(reference, "b*21", "plain-console", "kendo_scene, " + kGardenImage + " short");
    dir.addTextures();
    std::ifstream in(dir.path / kWallsImage, std::ios::binary);
    const std::string walls((std::istreambuf_iterator<char>(in)), {});
    fs::remove(dir.path / kWallsImage);
    FedFifo fifo(dir.path / kWallsImage);
    dir.write(kGardenImage, tgaFile(2, 256, 256, 24, 600));
    Launch run(*server, "kendo_scene", dir, {Fd::Null, Fd::Pipe, Fd::File});
    pollfd p{run.reader(), POLLIN, 0};
    char first = 0;
    ASSERT_EQ(poll(&p, 1, static_cast<int>(kWait.count())), 1);
    ASSERT_EQ(read(run.reader(), &first, 1), 1);
    EXPECT_EQ(first, 'P') << "the banner's first byte";
    run.closeReader();
    fifo.feed(walls, false);
    const Image img = lookAndQuit(run, "b*21", "console-gone-while-running",
                                  "kendo_scene, console gone after its first byte");
    EXPECT_EQ(img.differingPixels(want), 0);
}

// The images a user can put in the folder that used to block or fill the memory: each either ends
// start-up as an empty file does, or leaves the garden untextured as a short file does.
TEST_F(Robust, FifosAndHugeImagesNeitherBlockNorFillTheMemory) {
    Scratch shortImage;
    shortImage.addTextures();
    shortImage.write(kGardenImage, tgaFile(2, 256, 256, 24, 600));
    Launch reference(*server, "kendo_scene", shortImage, kPlainConsole);
    const Image untextured =
        lookAndQuit(reference, "b*21", "short-garden", "kendo_scene, " + kGardenImage + " short");
    {
        SCOPED_TRACE(kGardenImage + " a FIFO with no writer");
        Scratch dir;
        dir.addTextures();
        fs::remove(dir.path / kGardenImage);
        ASSERT_EQ(mkfifo((dir.path / kGardenImage).c_str(), 0644), 0);
        xdrive::OpenWatcher watch(dir.path.string());
        Launch run(*server, "kendo_scene", dir, kPlainConsole);
        EXPECT_EQ(run.waitExit(), std::optional<int>(1));
        const std::string out = run.out();
        EXPECT_EQ(out, bannerText(kSceneBanner) + "Error cargando textura\n");
        EXPECT_TRUE(watch.wasOpened(kGardenImage));
        EXPECT_FALSE(watch.wasOpened(kFloorImage));
        note("kendo_scene, " + kGardenImage + " a FIFO with no writer", run);
    }
    const struct {
        const char* what;
        bool fifo;
    } larger[] = {
        {"a FIFO announcing 65535 x 65535 x 32 that never ends", true},
        {"a sparse 32768 x 16384 x 32 file", false},
    };
    for (const auto& c : larger) {
        const std::string what = kGardenImage + " " + c.what;
        SCOPED_TRACE(what);
        Scratch dir;
        dir.addTextures();
        fs::remove(dir.path / kGardenImage);
        std::unique_ptr<FedFifo> fifo;
        if (c.fifo) {
            fifo = std::make_unique<FedFifo>(dir.path / kGardenImage);
            fifo->feed(tgaFile(2, 65535, 65535, 32, 0), true);
        } else {
            dir.write(kGardenImage, tgaFile(2, 32768, 16384, 32, 0));
            fs::resize_file(dir.path / kGardenImage, 18 + 32768ull * 16384 * 4);
        }
        Launch run(*server, "kendo_scene", dir, kPlainConsole);
        const Image garden = lookAndQuit(run, "b*21", c.fifo ? "fifo" : "sparse",
                                         "kendo_scene, " + what);
        EXPECT_EQ(garden.differingPixels(untextured), 0) << "not the untextured garden";
        const std::string out = run.out();
        EXPECT_EQ(out, bannerText(kSceneBanner) + "Error leyendo imagen\n");
    }
}

} // namespace
