// Files written whole or not at all: each is written into a new file beside its target and renamed
// over it only once every byte is on disk, so a full disk, a missing folder or a refused write
// leaves the target as it was (absent, or the old file) and no temporary file behind. Every
// failure is an Error whose message names the file and the system's reason (strerror).
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace files {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "cannot write PATH: REASON" for the errno value `error`.
std::string cannotWrite(const std::string& path, int error);

void write(const std::string& path, const void* bytes, std::size_t size);
inline void write(const std::string& path, const std::string& text) {
    write(path, text.data(), text.size());
}
inline void write(const std::string& path, const std::vector<unsigned char>& bytes) {
    write(path, bytes.data(), bytes.size());
}

// Flushes standard output (C's and C++'s); false, with errno set, if any of it could not be
// written. A tool that prints and then ends calls it and fails where it returns false.
bool flushStdout();

} // namespace files
