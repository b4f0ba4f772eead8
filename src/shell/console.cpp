// Start-up guard of the standard descriptors and of a console that goes away.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void guardConsole() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lower descriptors are open by now, so open gives fd itself unless /dev/null failed.
        const int got = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got > fd) {
            dup2(got, fd);
            close(got);
        }
    }
    // The messages go nowhere once nobody reads them; the program has no other use for SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}
