// Helpers for the texture tests: a scratch folder, TGA bytes, captured standard output, open fds.
#pragma once
#include "tga_header.h"
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pixel bytes that differ from pixel to pixel and from channel to channel.
inline Bytes pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 37 + 11);
    return b;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs fn with file descriptor 1 sent to a file and returns what reached it. Standard output is
// deliberately not flushed after fn: whatever fn printed without flushing is missing.
inline std::string captureStdout(const std::function<void()>& fn) {
    std::fflush(stdout);
    char name[] = "/tmp/kendo_tex_stdout_XXXXXX";
    const int fd = mkstemp(name);
    const int saved = dup(1);
    dup2(fd, 1);
    fn();
    dup2(saved, 1);
    close(saved);
    close(fd);
    const Bytes got = readFile(name);
    unlink(name);
    return std::string(got.begin(), got.end());
}

inline int openFds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

// A fresh folder per test, removed afterwards.
class ScratchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "kendo_tex_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
};
