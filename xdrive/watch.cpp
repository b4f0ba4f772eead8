// Records which files a program opens in one folder, through inotify.
#include "xdrive.h"
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace xdrive {

OpenWatcher::OpenWatcher(const std::string& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) throw Error(std::string("inotify: ") + std::strerror(errno));
    if (inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0) {
        // Saved because close may overwrite errno. The destructor does not run after a throw here,
        // so the descriptor is closed by hand.
        int e = errno;
        close(fd_);
        throw Error("cannot watch " + folder + ": " + std::strerror(e));
    }
}

OpenWatcher::~OpenWatcher() {
    close(fd_);
}

// Drains the queued events; the descriptor is non-blocking, so read fails when none are left and
// ends the loop. Names accumulate over calls.
const std::set<std::string>& OpenWatcher::opened() {
    alignas(inotify_event) char buf[16384];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->mask & IN_Q_OVERFLOW) throw Error("inotify lost events: its queue overflowed");
            // An event without a name concerns the watched folder itself.
            if (e->len && !(e->mask & IN_ISDIR)) names_.insert(e->name);
            // `len` includes the name's padding, so this lands exactly on the next event.
            p += sizeof(inotify_event) + e->len;
        }
    return names_;
}

} // namespace xdrive
