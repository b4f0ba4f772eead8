// Writing a recorded frame: the recording layer's calls, checked to be ones replay() can issue.
#include "calls.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

// Writes the magic and then one fixed-size record per call, testing each kind with replayable
// first so that loadCalls will accept it.
void saveCalls(const std::string& path, const std::vector<glrec::Call>& calls) {
    using namespace callfile;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(kMagic, 1, sizeof kMagic, f.get());
    for (const glrec::Call& c : calls) {
        if (!replayable(c.op))
            throw std::runtime_error(std::string("the frame makes a call replay lacks: ") +
                                     glrec::name(c.op));
        // Four 32-bit fields fill 16 bytes, so the ten doubles follow without padding and a record
        // takes 96 bytes.
        Stored s{static_cast<std::uint32_t>(c.op), {c.e[0], c.e[1], c.e[2]}, {}};
        for (int i = 0; i < 10; ++i)
            s.f[i] = c.f[i];
        std::fwrite(&s, sizeof s, 1, f.get());
    }
    if (std::fflush(f.get()) != 0) throw std::runtime_error("cannot write " + path);
}
