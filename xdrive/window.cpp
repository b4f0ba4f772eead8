// Window helpers over Xlib and XTEST: find by title, size, pointer, keys, pixel capture.
#include "xdrive.h"

#include "key_script.h"
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sstream>
#include <thread>

namespace xdrive {
namespace {

using Clock = std::chrono::steady_clock;

// Xlib's default handler ends the process on any error, e.g. a window that has just gone away.
int lastError = 0;
int recordError(Display*, XErrorEvent* e) {
    lastError = e->error_code;
    return 0;
}

// Runs one request sequence and turns an X error in it into an Error.
template <class F> auto checked(Display* dpy, const std::string& what, F f) {
    XSetErrorHandler(recordError);
    XSync(dpy, False);
    lastError = 0;
    auto result = f();
    XSync(dpy, False);
    if (lastError) {
        char text[128];
        XGetErrorText(dpy, lastError, text, sizeof text);
        throw Error(what + ": " + text);
    }
    return result;
}

Millis left(Clock::time_point deadline) {
    auto d = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    return d.count() > 0 ? d : Millis(0);
}

// 8-bit value of the channel that `mask` selects in `pixel`.
unsigned char channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long max = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

Connection::Connection(const std::string& display, Millis timeout) {
    XSetErrorHandler(recordError);
    auto deadline = Clock::now() + timeout;
    while (!(dpy_ = XOpenDisplay(display.c_str()))) {
        if (Clock::now() >= deadline) throw Error("cannot connect to X display " + display);
        std::this_thread::sleep_for(Millis(50));
    }
}

Connection::~Connection() {
    XCloseDisplay(dpy_);
}

std::string windowTitle(Display* dpy, Window win) {
    return checked(dpy, "window title", [&] {
        char* name = nullptr;
        std::string title;
        if (XFetchName(dpy, win, &name) && name) title = name;
        if (name) XFree(name);
        return title;
    });
}

Size clientSize(Display* dpy, Window win) {
    XWindowAttributes a{};
    checked(dpy, "window size", [&] { return XGetWindowAttributes(dpy, win, &a); });
    return {a.width, a.height};
}

std::optional<Window> findWindow(Display* dpy, const std::string& title, Millis timeout,
                                 Program* owner) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
        std::optional<Window> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            try {
                XWindowAttributes a{};
                XGetWindowAttributes(dpy, children[i], &a);
                if (a.map_state == IsViewable && windowTitle(dpy, children[i]) == title)
                    found = children[i];
            } catch (const Error&) {
                // the window went away while we looked at it
            }
        }
        if (children) XFree(children);
        if (found) return found;
        if ((owner && !owner->running()) || Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(Millis(20));
    }
}

void pointerInto(Display* dpy, Window win, int x, int y) {
    checked(dpy, "pointer move", [&] { return XWarpPointer(dpy, None, win, 0, 0, 0, 0, x, y); });
}

std::vector<std::string> parseKeyScript(const std::string& script) {
    try {
        return keyScript(script);
    } catch (const std::invalid_argument& e) {
        throw Error(e.what());
    }
}

void sendKey(Display* dpy, const std::string& name) {
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        throw Error("the X server has no XTEST extension");
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) throw Error("unknown key name \"" + name + "\"");
    KeyCode code = XKeysymToKeycode(dpy, sym);
    if (!code) throw Error("key \"" + name + "\" is not on the server's keyboard");
    KeyCode shift = 0;
    if (XkbKeycodeToKeysym(dpy, code, 0, 0) != sym && XkbKeycodeToKeysym(dpy, code, 0, 1) == sym)
        shift = XKeysymToKeycode(dpy, XK_Shift_L);
    checked(dpy, "key " + name, [&] {
        if (shift) XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
        return 0;
    });
}

void sendKeys(Display* dpy, const std::string& script) {
    for (const auto& key : parseKeyScript(script))
        sendKey(dpy, key);
}

Image capture(Display* dpy, Window win) {
    Size size = clientSize(dpy, win);
    XImage* x = checked(dpy, "window capture (is the window wholly on the screen?)", [&] {
        return XGetImage(dpy, win, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
    });
    if (!x) throw Error("window capture failed");
    Image img;
    img.width = size.width;
    img.height = size.height;
    img.pixels.resize(3ul * size.width * size.height);
    unsigned char* p = img.pixels.data();
    for (int y = 0; y < size.height; ++y)
        for (int xx = 0; xx < size.width; ++xx) {
            unsigned long pixel = XGetPixel(x, xx, y);
            *p++ = channel(pixel, x->red_mask);
            *p++ = channel(pixel, x->green_mask);
            *p++ = channel(pixel, x->blue_mask);
        }
    XDestroyImage(x);
    return img;
}

Image captureStable(Display* dpy, Window win, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    Image previous = capture(dpy, win);
    for (;;) {
        std::this_thread::sleep_for(Millis(40));
        Image current = capture(dpy, win);
        if (current == previous) return current;
        if (Clock::now() >= deadline)
            throw Error("the picture did not settle within " + std::to_string(timeout.count()) +
                        " ms");
        previous = std::move(current);
    }
}

std::optional<Image> captureChanged(Display* dpy, Window win, const Image& before, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        Image img = captureStable(dpy, win, std::max(left(deadline), Millis(200)));
        if (img != before) return img;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(Millis(20));
    }
}

// A program that the machine starves of CPU looks idle for a while with keys still to handle, so
// one idle moment is not enough: the picture must come out the same after two idle moments.
Image captureSettled(Display* dpy, Window win, Program& program, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    // Two round trips: the server has then taken every key sent so far from its input queue and
    // handed it to the program, which is busy with it, or has it still to read.
    XSync(dpy, False);
    XSync(dpy, False);
    std::optional<Image> last;
    for (;;) {
        const bool idle = program.waitIdle(Millis(60), std::max(left(deadline), Millis(100)));
        if (auto status = program.waitExit(Millis(0)))
            throw Error("the program exited with status " + std::to_string(*status));
        if (!idle) throw Error("the program did not settle within the timeout");
        Image img;
        try {
            img = captureStable(dpy, win, std::max(left(deadline), Millis(200)));
        } catch (const Error&) {
            // A program's window goes when its X connection closes, a moment before the process
            // can be waited for: a window gone with its program is that program's exit.
            if (auto status = program.waitExit(std::max(left(deadline), Millis(1000))))
                throw Error("the program exited with status " + std::to_string(*status));
            throw;
        }
        if (last && *last == img) return img;
        if (Clock::now() >= deadline)
            throw Error("the picture did not settle within " + std::to_string(timeout.count()) +
                        " ms");
        last = std::move(img);
        std::this_thread::sleep_for(Millis(60));
    }
}

} // namespace xdrive
