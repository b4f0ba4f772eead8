// Writing and reading recorded calls: the operation, its integers and doubles, its pixel bytes.
#include "stream.h"

#include <cstdint>
#include <stdexcept>

namespace gl11_test {

// Each call goes out as a 32-bit op, the arrays e and f whole, a 64-bit byte count and then the
// bytes, all in the machine's own byte order, so the reader needs the same layout of Call. The
// first short write ends the loop with false; the calls before it have already gone to the stream.
bool writeCalls(std::FILE* out, const std::vector<glrec::Call>& calls) {
    for (const glrec::Call& c : calls) {
        const auto op = static_cast<std::int32_t>(c.op);
        const auto n = static_cast<std::uint64_t>(c.bytes.size());
        if (std::fwrite(&op, sizeof op, 1, out) != 1 || std::fwrite(c.e, sizeof c.e, 1, out) != 1 ||
            std::fwrite(c.f, sizeof c.f, 1, out) != 1 || std::fwrite(&n, sizeof n, 1, out) != 1 ||
            (n > 0 && std::fwrite(c.bytes.data(), 1, n, out) != n))
            return false;
    }
    return true;
}

std::vector<glrec::Call> readCalls(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<glrec::Call> calls;
    std::int32_t op;
    bool whole = true;
    while (std::fread(&op, sizeof op, 1, in) == 1) {
        glrec::Call c;
        c.op = static_cast<glrec::Op>(op);
        std::uint64_t n = 0;
        // The fields come in the order writeCalls puts them. A count of 2^30 or more is taken as a
        // broken call, and is tested before resize so that a garbled count allocates nothing.
        whole = std::fread(c.e, sizeof c.e, 1, in) == 1 &&
                std::fread(c.f, sizeof c.f, 1, in) == 1 && std::fread(&n, sizeof n, 1, in) == 1 &&
                n < (1u << 30);
        if (whole && n > 0) {
            c.bytes.resize(n);
            whole = std::fread(c.bytes.data(), 1, n, in) == n;
        }
        if (!whole) break;
        calls.push_back(std::move(c));
    }
    // Closed before the throw, so a file cut short does not leak its handle.
    std::fclose(in);
    if (!whole) throw std::runtime_error(path + " ends inside a call");
    return calls;
}

} // namespace gl11_test
