// libFuzzer target: every input is written to one in-memory file and loaded with cargarTGA
// through the recording layer; any broken check aborts, so libFuzzer keeps the input.
#include "tga_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int gFile = -1;
std::string gPath;

// A file with no name on disk: a memfd, or else a temporary file unlinked at once. The loader
// opens it by its /proc/self/fd path, as it would open any image.
int anonymousFile() {
    const int fd = memfd_create("tga_fuzz", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    for (const char* dir : {"/dev/shm", "/tmp"}) {
        std::string name = std::string(dir) + "/tga_fuzz_XXXXXX";
        const int tmp = mkstemp(name.data());
        if (tmp >= 0) {
            unlink(name.c_str());
            return tmp;
        }
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader reports every refused file on standard output; millions of runs would flood it.
    // libFuzzer itself writes to standard error.
    if (!std::getenv("KENDO_FUZZ_STDOUT")) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    gFile = anonymousFile();
    if (gFile < 0) {
        std::perror("tga_fuzz: no file for the inputs");
        std::abort();
    }
    gPath = "/proc/self/fd/" + std::to_string(gFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(gFile, 0) != 0 ||
        (size > 0 && pwrite(gFile, data, size, 0) != static_cast<ssize_t>(size))) {
        std::perror("tga_fuzz: writing the input");
        std::abort();
    }
    int result = 0;
    const std::string wrong = checkTgaLoad(gPath.c_str(), data, size, &result);
    if (!wrong.empty()) {
        std::fprintf(stderr, "tga_fuzz: result %d: %s\n", result, wrong.c_str());
        std::abort();
    }
    return 0;
}
