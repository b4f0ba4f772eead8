// Child processes for the driver: the private Xvfb and the program under test.
#include "xdrive.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace xdrive {
namespace {

using Clock = std::chrono::steady_clock;

// Uses errno as it stands at the call; spawn therefore puts the child's errno back before calling
// it.
std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// An unlinked temporary file: it vanishes with its last descriptor, even if the test crashes.
int captureFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/xdrive-XXXXXX";
    // mkostemp writes the final name over the X's, so it needs the string's own buffer.
    // Close-on-exec keeps this descriptor out of children; they get the copies that dup2 makes.
    int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) throw Error(errnoText("cannot create a capture file in " + path));
    unlink(path.c_str());
    return fd;
}

// The child's output descriptor shares its file offset with this one. pread leaves that offset
// alone, where read would move the place at which the child writes next.
std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n)
        text.append(buf, n);
    return text;
}

// Inherited entries that will be replaced are dropped first, so the child does not see both
// values: with display ":5", an inherited DISPLAY=:0 goes and DISPLAY=:5 is added. An empty
// display keeps the inherited one.
std::vector<std::string> environment(const std::string& display,
                                     const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    auto overridden = [&](const std::string& entry) {
        if (!display.empty() && name(entry) == "DISPLAY") return true;
        for (const auto& e : extra)
            if (name(e) == name(entry)) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) env.push_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The result points into `strings`, which must outlive it and stay unchanged. exec needs the null
// at the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// fork and exec; a failed chdir or exec comes back through a close-on-exec pipe as an Error.
// `keepFd` stays open in the child. The child dies with the thread that started it.
pid_t spawn(const std::string& path, std::vector<std::string> argv, std::vector<std::string> env,
            const std::string& workdir, int outFd, int errFd, int keepFd = -1) {
    argv.insert(argv.begin(), path);
    // Prepared before the fork, so the child has no strings or vectors to build between fork and
    // exec.
    std::vector<char*> av = pointers(argv), ev = pointers(env);
    int report[2];
    if (pipe2(report, O_CLOEXEC) < 0) throw Error(errnoText("pipe"));
    int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) throw Error(errnoText("fork"));
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come. The child then
        // has a new parent, which this comparison detects.
        if (getppid() != parent) _exit(127);
        // dup2 clears close-on-exec on the new descriptor, so 0, 1 and 2 survive the exec while
        // the originals close.
        dup2(devnull, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        int stage = 0;
        if (workdir.empty() || chdir(workdir.c_str()) == 0) {
            stage = 1;
            // The folder has already changed, so a relative path with a slash in it is resolved
            // from workdir.
            execvpe(av[0], av.data(), ev.data());
        }
        int failure[2] = {stage, errno};
        ssize_t ignored = write(report[1], failure, sizeof failure);
        (void)ignored;
        // _exit, unlike exit, does not flush stdio buffers copied from the parent or run its exit
        // handlers.
        _exit(127);
    }
    close(devnull);
    // While the parent held its own write end open, the read below could not see end of file.
    close(report[1]);
    int failure[2];
    ssize_t n;
    // Blocks until the child execs or fails. A successful exec closes the pipe, giving 0 bytes; a
    // failure delivers the stage (0 for chdir, 1 for exec) and errno.
    do
        n = read(report[0], failure, sizeof failure);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == sizeof failure) {
        // Collects the failed child, which would otherwise remain as a zombie.
        waitpid(pid, nullptr, 0);
        errno = failure[1];
        throw Error(failure[0] == 0 ? errnoText("cannot enter the folder " + workdir)
                                    : errnoText("cannot run " + path));
    }
    return pid;
}

// Follows the shell's convention: exit 3 gives 3, death by SIGKILL gives 128 + 9 = 137.
int decodeStatus(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Polls waitpid until the child is reaped or the timeout passes.
std::optional<int> reap(pid_t pid, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        int raw = 0;
        pid_t r = waitpid(pid, &raw, WNOHANG);
        if (r == pid) return decodeStatus(raw);
        // Nothing is left to wait for, for instance because the child was already reaped. -1
        // cannot be confused with an exit status, which is 0 to 255.
        if (r < 0 && errno != EINTR) return -1;
        // Tested after waitpid, so a timeout of 0 still makes one check.
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(Millis(5));
    }
}

// Signals the child, then SIGKILL if it outlives the grace period; gives its status.
int stop(pid_t pid, int signal, Millis grace) {
    ::kill(pid, signal);
    if (auto status = reap(pid, grace)) return *status;
    ::kill(pid, SIGKILL);
    // Gives 137 even if the child cannot be reaped within these five seconds.
    return reap(pid, Millis(5000)).value_or(128 + SIGKILL);
}

// The CPU time of every thread of the process in nanoseconds, from /proc/PID/task/*/schedstat, and
// whether any of them is runnable: a thread that waits for a CPU has used none, and is not idle.
struct CpuUse {
    long long nanos = 0;
    bool runnable = false;
};
std::optional<CpuUse> cpuUse(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code err;
    CpuUse use;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, err)) {
        std::ifstream sched(task.path() / "schedstat"), stat(task.path() / "stat");
        long long nanos = 0;
        std::string line;
        if (!(sched >> nanos) || !std::getline(stat, line)) continue; // the thread has just ended
        // The program name stands in parentheses and may itself contain spaces or parentheses, so
        // the search is for the last one. In "42 (a) b) R 1" the state letter is two places after
        // it.
        const auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'R')
            use.runnable = true;
        use.nanos += nanos;
        any = true;
    }
    // No readable thread means the process has ended or is not accessible, which must not pass for
    // zero CPU use.
    if (err || !any) return std::nullopt;
    return use;
}

bool onPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

} // namespace

bool xvfbAvailable() {
    return onPath("Xvfb");
}

Xvfb::Xvfb(Millis timeout, const std::string& executable) {
    if (!onPath(executable)) throw Error(executable + " not found: install the xvfb package");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) < 0) throw Error(errnoText("pipe"));
    int log = captureFile();
    try {
        // With -displayfd, Xvfb picks a free display itself and writes its number and a newline to
        // that descriptor once it is ready. The descriptor is named by number in the arguments, so
        // it must stay open in the child under that number: hence keepFd.
        pid_ = spawn(executable,
                     {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                      "-nolisten", "tcp", "-noreset"},
                     environment("", {}), "", log, log, fds[1]);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        close(log);
        throw;
    }
    // With this copy closed, an Xvfb that dies early ends the read below at once instead of using
    // up the timeout.
    close(fds[1]);
    std::string number;
    auto deadline = Clock::now() + timeout;
    // The number may arrive in pieces; only the newline shows that it is complete.
    while (number.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        char buf[32];
        ssize_t n = 0;
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 ||
            (n = read(fds[0], buf, sizeof buf)) <= 0)
            break;
        number.append(buf, n);
    }
    close(fds[0]);
    std::string messages = readAll(log);
    close(log);
    if (number.find('\n') == std::string::npos) {
        // A constructor that throws gets no destructor call, so the server has to be stopped here.
        stop(pid_, SIGKILL, Millis(5000));
        throw Error("Xvfb did not report its display within " + std::to_string(timeout.count()) +
                    " ms: " + messages);
    }
    display_ = ":" + number.substr(0, number.find('\n'));
}

Xvfb::~Xvfb() {
    // SIGTERM lets the server shut down in order and remove its socket and lock file before
    // SIGKILL is tried.
    stop(pid_, SIGTERM, Millis(3000));
}

Program::Program(const std::string& path, const std::vector<std::string>& args,
                 const std::string& workdir, const std::string& display,
                 const std::vector<std::string>& env) {
    out_ = captureFile();
    err_ = captureFile();
    try {
        pid_ = spawn(path, args, environment(display, env), workdir, out_, err_);
    } catch (...) {
        close(out_);
        close(err_);
        throw;
    }
}

Program::~Program() {
    kill();
    close(out_);
    close(err_);
}

std::optional<int> Program::waitExit(Millis timeout) {
    // A child can be reaped only once, so the status is kept; asking waitpid again would yield -1.
    if (!status_) status_ = reap(pid_, timeout);
    return status_;
}

// Idle means that across one `quiet` interval the CPU total did not move and no thread was
// runnable at its end. Totals of 50, 52 and 52 give true after the second interval. An exit or the
// timeout gives false.
bool Program::waitIdle(Millis quiet, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    auto before = cpuUse(pid_);
    while (before && Clock::now() < deadline) {
        std::this_thread::sleep_for(quiet);
        if (!running()) return false;
        auto now = cpuUse(pid_);
        if (now && now->nanos == before->nanos && !now->runnable) return true;
        before = now;
    }
    return false;
}

bool Program::waitOutput(const std::string& text, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    // `alive` is sampled before the output is read, so text written just before the exit is still
    // found by one last look.
    for (bool alive = true;; alive = running()) {
        if (stdoutText().find(text) != std::string::npos) return true;
        if (!alive || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(Millis(10));
    }
}

void Program::kill() {
    // Once the status is known the pid has been given up and may belong to another process, so no
    // signal is sent.
    if (!status_) status_ = stop(pid_, SIGKILL, Millis(5000));
}

std::string Program::stdoutText() const {
    return readAll(out_);
}
std::string Program::stderrText() const {
    return readAll(err_);
}

} // namespace xdrive
