// Start-up guard of the standard descriptors and of a console that goes away.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// A program started without its standard handles has those descriptors closed in the C runtime.
const char* const kNowhere = "NUL";
bool closed(int fd) {
    return _get_osfhandle(fd) == -1 && errno == EBADF;
}
#else
const char* const kNowhere = "/dev/null";
bool closed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}
#endif

} // namespace

void guardConsole() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (!closed(fd)) continue;
        // The lower descriptors are open by now, so open gives fd itself unless the null device
        // failed.
        const int got = open(kNowhere, fd == 0 ? O_RDONLY : O_WRONLY);
        if (got > fd) {
            dup2(got, fd);
            close(got);
        }
    }
#ifdef SIGPIPE
    // The messages go nowhere once nobody reads them; the program has no other use for SIGPIPE.
    // Windows has no such signal: a write to a pipe that nobody reads fails and the program goes
    // on.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
