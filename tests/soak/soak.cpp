// Key soak support: the seeded key streams and the one-pass checks of each key's frame.
#include "soak.h"
#include "program.h"

#include "glrec.h"
#include "keys.h"
#include "state.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <random>

namespace soak {
namespace {

using glrec::Call;
using glrec::Op;

// Where the first non-finite float argument is, for the message; only called once one is known.
std::string firstNonFinite(const std::vector<Call>& calls) {
    for (std::size_t i = 0; i < calls.size(); ++i)
        for (int k = 0; k < 10; ++k)
            if (!std::isfinite(calls[i].f[k]))
                return "argument " + std::to_string(k) + " of call " + std::to_string(i) + " (" +
                       glrec::name(calls[i].op) + ") is " + std::to_string(calls[i].f[k]);
    return "a non-finite argument";
}

// Checks one frame. The first frame records its shape, which every later frame must have.
std::string frameFault(const std::vector<Call>& calls, std::vector<std::uint32_t>& shape,
                       bool first, unsigned mode) {
    std::size_t swaps = 0, block = 0;
    std::uint32_t vertices = 0;
    // A double is an infinity or a NaN exactly when its bits without the sign are at least
    // 0x7ff0...; adding 2^52 to those carries into the top bit, which is clear for every finite
    // number. OR-ing the sums keeps the pass to three integer operations an argument.
    const std::uint64_t magnitude = 0x7fffffffffffffffu, carry = 0x0010000000000000u;
    std::uint64_t nonFinite = 0;
    for (const Call& c : calls) {
        for (const double& f : c.f) {
            std::uint64_t b;
            std::memcpy(&b, &f, sizeof b);
            nonFinite |= (b & magnitude) + carry;
        }
        switch (c.op) {
        case Op::Begin:
            if (c.e[0] != mode)
                return "block " + std::to_string(block) + " has primitive type " +
                       std::to_string(c.e[0]) + " while the draw mode " + std::to_string(wiref) +
                       " gives " + std::to_string(mode);
            vertices = 0;
            break;
        case Op::Vertex:
            ++vertices;
            break;
        case Op::End:
            if (first) {
                shape.push_back(vertices);
            } else if (block >= shape.size()) {
                return "more than the first frame's " + std::to_string(shape.size()) + " blocks";
            } else if (shape[block] != vertices) {
                return "block " + std::to_string(block) + " has " + std::to_string(vertices) +
                       " vertices, " + std::to_string(shape[block]) + " in the first frame";
            }
            ++block;
            break;
        case Op::Swap:
            ++swaps;
            break;
        default:
            break;
        }
    }
    if (nonFinite >> 63) return firstNonFinite(calls);
    if (!first && block != shape.size())
        return std::to_string(block) + " blocks, " + std::to_string(shape.size()) +
               " in the first frame";
    if (first && block == 0) return "the first frame draws nothing";
    if (swaps != 1) return std::to_string(swaps) + " swaps";
    return "";
}

std::string recentKeys(const std::vector<unsigned char>& keys, std::size_t at) {
    std::string s;
    for (std::size_t i = at > 12 ? at - 12 : 0; i < at; ++i)
        s += keyName(keys[i]) + " ";
    return s.empty() ? "none" : s;
}

} // namespace

std::vector<unsigned char> keyStream(const std::vector<Weight>& mix, std::size_t count,
                                     std::uint32_t seed) {
    // mt19937's output is fixed by the standard, unlike the library's distributions, so the
    // stream is the same wherever the test runs.
    std::mt19937 gen(seed);
    unsigned total = 0;
    for (const Weight& w : mix)
        total += w.weight;
    std::vector<unsigned char> keys;
    keys.reserve(count);
    while (keys.size() < count) {
        unsigned pick = gen() % total;
        const Weight* w = &mix.front();
        while (pick >= w->weight)
            pick -= w++->weight;
        int key = w->key;
        while (key == kAnyKey || key == 'q')
            key = static_cast<int>(gen() % 256);
        for (unsigned run = 1 + gen() % w->longest; run > 0 && keys.size() < count; --run)
            keys.push_back(static_cast<unsigned char>(key));
    }
    return keys;
}

std::vector<unsigned char> everyCodeButQuit() {
    std::vector<unsigned char> keys;
    for (int k = 0; k < 256; ++k)
        if (k != 'q') keys.push_back(static_cast<unsigned char>(k));
    return keys;
}

void finite(std::string& out, const char* name, double v) {
    if (!std::isfinite(v)) out += std::string(name) + " is " + std::to_string(v) + "; ";
}

std::string commonState() {
    std::string out;
    if (!(cerca >= 0.75f && cerca <= 30)) out += "cerca is " + std::to_string(cerca) + "; ";
    finite(out, "r", r);
    static const char* const names[3] = {"piernas", "der", "izq"};
    const float* const records[3] = {piernas, der, izq};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            finite(out, (std::string(names[k]) + "[" + std::to_string(i) + "]").c_str(),
                   records[k][i]);
    return out;
}

Outcome drive(const std::vector<unsigned char>& keys, const StateCheck& state) {
    Outcome o;
    std::vector<std::uint32_t> shape;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        glrec::reset();
        especial(keys[i], 0, 0);
        std::string fault =
            frameFault(glrec::calls(), shape, i == 0, wiref > 0 ? GL_LINE_STRIP : GL_QUADS);
        if (fault.empty()) fault = state(keys[i]);
        if (!fault.empty()) {
            o.fault = "key " + std::to_string(i) + " (" + keyName(keys[i]) + "), after keys " +
                      recentKeys(keys, i) + ": " + fault;
            return o;
        }
        ++o.keys;
    }
    o.blocks = shape.size();
    for (std::uint32_t v : shape)
        o.vertices += v;
    return o;
}

std::string keyName(unsigned char key) {
    if (key == ' ') return "space";
    if (key > ' ' && key < 127) return std::string("\"") + char(key) + "\"";
    return "code " + std::to_string(key);
}

} // namespace soak
