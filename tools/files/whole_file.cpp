// Writing beside the target, then renaming over it.
#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside `path`, ".NAME-XXXXXX.EXT", made with the mode a plain new file gets.
int create(const std::string& path, std::string& name) {
    const std::size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
    const std::string stem = file.substr(0, file.size() - ext.size());
    std::string pattern = folderOf(path) + "/." + stem + "-XXXXXX" + ext;
    const int fd = mkstemps(pattern.data(), static_cast<int>(ext.size()));
    if (fd < 0) throw Error(cannotWrite(path, errno));
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) {
        const int e = errno;
        close(fd);
        unlink(pattern.c_str());
        throw Error(cannotWrite(path, e));
    }
    name = pattern;
    return fd;
}

} // namespace

std::string cannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

void write(const std::string& path, const void* bytes, std::size_t size) {
    if (path.empty()) throw Error(cannotWrite(path, ENOENT));
    std::string name;
    const int fd = create(path, name);
    const auto* at = static_cast<const char*>(bytes);
    int error = 0;
    for (std::size_t left = size; left > 0 && !error;) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            at += n, left -= static_cast<std::size_t>(n);
    }
    if (!error && fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(name.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        unlink(name.c_str());
        throw Error(cannotWrite(path, error));
    }
}

bool flushStdout() {
    errno = 0;
    std::cout.flush(); // with stdio in sync, this flushes C's stdout too: errno from there
    const int first = errno;
    const bool c = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (c && std::cout) return true;
    errno = first ? first : errno ? errno : EIO;
    return false;
}

} // namespace files
