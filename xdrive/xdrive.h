// Drives a real GLUT program in a private Xvfb: the server, the process, its window, keys, pixels.
#pragma once
#include <chrono>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's own names, declared without its header, whose macros (None, Bool, Status) clash with
// GoogleTest.
typedef struct _XDisplay Display;

namespace xdrive {

using Window = unsigned long; // Xlib's Window, an XID

using Millis = std::chrono::milliseconds;

// Every failure to start, find, send or capture is reported as this, with a readable message.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when an executable named Xvfb is on PATH.
bool xvfbAvailable();

// A private X server on a free display number, stopped and reaped by the destructor.
class Xvfb {
  public:
    explicit Xvfb(Millis timeout = Millis(10000), const std::string& executable = "Xvfb");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; } // ":N"
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// A child process with stdout and stderr captured to unlinked files (nothing is lost when it
// crashes or is killed) and stdin from /dev/null. A non-empty `display` sets DISPLAY; `env`
// entries "NAME=VALUE" are added over the inherited environment. The destructor kills and reaps
// it if it is still running.
class Program {
  public:
    Program(const std::string& path, const std::vector<std::string>& args,
            const std::string& workdir, const std::string& display,
            const std::vector<std::string>& env = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status, 128 + signal number when a signal ended it, or nothing while it still runs
    // after `timeout`.
    std::optional<int> waitExit(Millis timeout);
    bool running() { return !waitExit(Millis(0)); }
    // True once no thread of the process used CPU time for `quiet` nor waits for a CPU; false if it
    // exited or stayed busy.
    bool waitIdle(Millis quiet = Millis(100), Millis timeout = Millis(10000));
    // True once stdout contains `text`; false if it exited or the timeout passed without it.
    bool waitOutput(const std::string& text, Millis timeout = Millis(10000));
    void kill(); // SIGKILL and reap now; a no-op once it has exited
    std::string stdoutText() const;
    std::string stderrText() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    int out_ = -1;
    int err_ = -1;
};

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// RGB pixels, 3 bytes a pixel, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    static Image filled(int width, int height, Rgb colour);
    Rgb at(int x, int y) const;
    bool operator==(const Image& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
    bool operator!=(const Image& o) const { return !(*this == o); }
    // Pixels whose colour differs; when the sizes differ every pixel of the larger one counts.
    long differingPixels(const Image& other) const;
    // Mean Rec. 709 luma of the stored values, 0 (black) to 1 (white).
    double meanBrightness() const;
    void savePng(const std::string& path) const;   // throws Error
    static Image loadPng(const std::string& path); // any PNG, as RGB; throws Error
};

// One connection to an X server; X errors are recorded and reported as Error, never fatal.
class Connection {
  public:
    explicit Connection(const std::string& display, Millis timeout = Millis(5000));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return dpy_; }
    operator Display*() const { return dpy_; }

  private:
    Display* dpy_ = nullptr;
};

struct Size {
    int width, height;
};

// A viewable top-level window with exactly this title, polled until `timeout`. Gives up early
// when `owner` is given and has exited.
std::optional<Window> findWindow(Display* dpy, const std::string& title, Millis timeout,
                                 Program* owner = nullptr);
std::string windowTitle(Display* dpy, Window win);
Size clientSize(Display* dpy, Window win);

// Moves the pointer into the window; with no window manager, keyboard focus follows it.
void pointerInto(Display* dpy, Window win, int x = 20, int y = 20);

// Key names are keysym names ("n", "space", "Left", "N" with shift). A key script is key names
// separated by blanks; "n*20" stands for twenty "n".
std::vector<std::string> parseKeyScript(const std::string& script);
void sendKey(Display* dpy, const std::string& name); // XTEST press and release
void sendKeys(Display* dpy, const std::string& script);

Image capture(Display* dpy, Window win);
// Captures until two captures 40 ms apart agree; throws Error if none do within `timeout`.
Image captureStable(Display* dpy, Window win, Millis timeout = Millis(5000));
// A stable picture different from `before`, or nothing if the picture did not change in time.
std::optional<Image> captureChanged(Display* dpy, Window win, const Image& before,
                                    Millis timeout = Millis(5000));
// Waits until the program is idle and its picture is the same after two idle moments apart;
// throws Error if it has exited or does not settle in time.
Image captureSettled(Display* dpy, Window win, Program& program, Millis timeout = Millis(10000));

// Records the names of files opened in one folder (not its subfolders) since construction.
class OpenWatcher {
  public:
    explicit OpenWatcher(const std::string& folder);
    ~OpenWatcher();
    OpenWatcher(const OpenWatcher&) = delete;
    OpenWatcher& operator=(const OpenWatcher&) = delete;
    const std::set<std::string>& opened();
    bool wasOpened(const std::string& name) { return opened().count(name) > 0; }

  private:
    int fd_ = -1;
    std::set<std::string> names_;
};

} // namespace xdrive
