// Writing beside the target, then renaming over it. Plain POSIX calls, and their Windows names
// where the texture writer is built for Windows.
#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace files {

namespace {

#ifdef _WIN32
constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
int writeSome(int fd, const char* at, std::size_t n) {
    return _write(fd, at, static_cast<unsigned>(n));
}
int flushed(int fd) {
    return _commit(fd);
}
#else
constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL;
long writeSome(int fd, const char* at, std::size_t n) {
    return ::write(fd, at, n);
}
int flushed(int fd) {
    return fsync(fd) == 0 || errno == EINVAL ? 0 : -1; // EINVAL: a file that keeps nothing
}
#endif

// A new file beside `path`, ".NAME-XXXXXX.EXT", with the mode any new file gets (0666 less the
// umask), open for writing.
int create(const std::string& path, std::string& name) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string file = path.substr(folder.size());
    const std::size_t dot = file.rfind('.');
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
    const std::string stem = file.substr(0, file.size() - ext.size());
    std::random_device seed;
    std::mt19937 random(seed());
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tag;
        for (int i = 0; i < 6; ++i)
            tag += digits[random() % (sizeof digits - 1)];
        name = folder + "." + stem + "-" + tag + ext;
        const int fd = ::open(name.c_str(), kCreate, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    throw Error(cannotWrite(path, errno));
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
        const auto n = writeSome(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
        } else {
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (!error && flushed(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    std::error_code renamed;
    if (!error) std::filesystem::rename(name, path, renamed); // over an older file, on Windows too
    if (error || renamed) {
        std::remove(name.c_str());
        throw Error(error ? cannotWrite(path, error)
                          : "cannot write " + path + ": " + renamed.message());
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
