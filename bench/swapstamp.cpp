// Preloaded into a program under test: writes a CLOCK_MONOTONIC timestamp to the FIFO named by
// KENDO_SWAP_FIFO when a frame starts (its glClear) and when its glXSwapBuffers has returned, so
// the driver learns when each frame began and reached the window without polling pixels.
#include "stamps.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

using SwapFn = void (*)(Display*, GLXDrawable);
using ClearFn = void (*)(GLbitfield);

int stampFd = -1;
SwapFn realSwap = nullptr;
ClearFn realClear = nullptr;

__attribute__((constructor)) void openStampFifo() {
    const char* path = std::getenv("KENDO_SWAP_FIFO");
    if (path) stampFd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    realSwap = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    realClear = reinterpret_cast<ClearFn>(dlsym(RTLD_NEXT, "glClear"));
}

void stamp(std::uint32_t kind) {
    if (stampFd < 0) return;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const Stamp s{kind, 0,
                  static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
                      static_cast<std::uint64_t>(ts.tv_nsec)};
    ssize_t ignored = write(stampFd, &s, sizeof s);
    (void)ignored;
}

} // namespace

extern "C" void glClear(GLbitfield mask) {
    stamp(Stamp::kFrameStart);
    realClear(mask);
}

extern "C" void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
    realSwap(dpy, drawable);
    stamp(Stamp::kSwapped);
}
