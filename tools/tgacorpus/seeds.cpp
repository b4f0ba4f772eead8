// The seed images: valid images of both depths and many shapes, then one broken file for every
// way a header is refused or the pixels run short.
#include "seeds.h"
#include "tga_header.h"

#include <cstdint>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

// Pixel bytes from a small linear congruential generator: the same on every run, and different
// from seed to seed so that the fuzzer's mutations do not all start from one pattern.
Bytes pixels(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the stream is the same on every
    // platform.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& v : b) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly: with an
        // odd factor and an odd increment, the lowest bit merely alternates.
        v = static_cast<unsigned char>(x >> 24);
    }
    return b;
}

// The left operand comes by value, so a chain such as header + pixels + footer grows a copy and
// leaves the named operands unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Patches a copy, so one good image can serve many cases. `at` is not checked and must lie inside
// `b`.
Bytes with(Bytes b, std::size_t at, unsigned char value) {
    b[at] = value;
    return b;
}

// `n` must not exceed the size of `b`; 0 gives an empty file.
Bytes first(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<long>(n));
}

std::string shape(int w, int h, int depth) {
    return std::to_string(depth) + "-" + std::to_string(w) + "x" + std::to_string(h);
}

// `depth` must be a multiple of 8 here, as depth / 8 is the byte count per pixel: 3x2 at 24 bits
// gives 6 * 3 = 18 pixel bytes. The pixel seed comes from the size alone, 3 * 131 + 2 = 395 for
// 3x2.
Bytes image(int w, int h, int depth, unsigned char descriptor = 0) {
    const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * (depth / 8);
    return tgaHeader(w, h, depth, descriptor) + pixels(n, static_cast<std::uint32_t>(w * 131 + h));
}

void addValid(std::vector<Seed>& out) {
    // TGA rows carry no padding. Widths 1, 3, 5 and 7 at 24 bits make rows of 3, 9, 15 and 21
    // bytes, none a multiple of four, so a loader that expects aligned rows goes wrong on them.
    const struct {
        int w, h;
    } shapes24[] = {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {1, 3}, {2, 2},  {3, 3},  {5, 2},
                    {7, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 8}, {3, 16}, {16, 16}},
      shapes32[] = {{1, 1}, {2, 1}, {3, 1}, {5, 3}, {7, 2}, {4, 4}, {7, 7}, {16, 1}, {16, 16}};
    for (const auto& s : shapes24)
        out.push_back({"ok-" + shape(s.w, s.h, 24) + ".tga", image(s.w, s.h, 24)});
    for (const auto& s : shapes32)
        out.push_back({"ok-" + shape(s.w, s.h, 32) + ".tga", image(s.w, s.h, 32)});
    // 300 is 1 * 256 + 44, so a loader that drops the high size byte would see 44.
    out.push_back({"ok-24-300x1-width-high-byte.tga", image(300, 1, 24)});
    out.push_back({"ok-24-1x300-height-high-byte.tga", image(1, 300, 24)});

    // The descriptor byte is read and ignored: origin corner and alpha bits change nothing.
    const struct {
        unsigned char descriptor;
        const char* what;
    } descriptors[] = {{0x20, "top-left"}, {0x08, "8-alpha-bits"}, {0xff, "all-bits"}};
    for (const auto& d : descriptors)
        out.push_back({"ok-32-3x2-descriptor-" + std::string(d.what) + ".tga",
                       image(3, 2, 32, d.descriptor)});

    // The 18-byte signature that ends a TGA 2.0 file. The eight zero bytes put before it below are
    // the footer's two offsets, both absent, which makes the 26-byte footer complete.
    const Bytes footer = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                          'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};
    out.push_back({"ok-24-3x2-trailing-7-bytes.tga", image(3, 2, 24) + pixels(7, 99)});
    out.push_back({"ok-32-1x1-trailing-1-byte.tga", image(1, 1, 32) + Bytes{0}});
    out.push_back({"ok-24-2x2-trailing-footer.tga", image(2, 2, 24) + Bytes(8, 0) + footer});
}

// The cases made with with() change a single header byte of an otherwise valid header, so a
// refusal can be traced to that field. Names must stay distinct across the whole corpus, or main
// stops with an error.
void addRefusedHeaders(std::vector<Seed>& out) {
    const Bytes good = image(2, 2, 24);
    // The announced id byte is really there and the 12 pixel bytes of a 2x2 image follow it, so
    // the file is complete and only the id length can cause the refusal.
    out.push_back(
        {"refused-id-length-1.tga", with(tgaHeader(2, 2, 24), 0, 1) + Bytes{'x'} + pixels(12, 1)});
    out.push_back({"refused-id-length-255.tga", with(good, 0, 255)});
    out.push_back({"refused-colour-map-type-1.tga", with(good, 1, 1)});
    // Type 2, uncompressed true colour, is the accepted one and so is not in this list.
    for (int type : {0, 1, 3, 9, 10, 11, 32, 33, 255})
        out.push_back({"refused-image-type-" + std::to_string(type) + ".tga",
                       with(good, 2, static_cast<unsigned char>(type))});
    // Bytes 3 to 7 describe the colour map. Each is set alone while the map type stays 0.
    for (std::size_t at = 3; at < 8; ++at)
        out.push_back(
            {"refused-colour-map-entry-byte-" + std::to_string(at) + ".tga", with(good, at, 24)});
    // The origins are little-endian pairs: a 1 in byte 8 means x = 1, in byte 9 it means x = 256.
    out.push_back({"refused-x-origin-1.tga", with(good, 8, 1)});
    out.push_back({"refused-x-origin-256.tga", with(good, 9, 1)});
    out.push_back({"refused-y-origin-1.tga", with(good, 10, 1)});
    out.push_back({"refused-y-origin-256.tga", with(good, 11, 1)});

    // A run-length encoded 4x1 image whose packets are well formed: one run of three, one raw.
    const Bytes rle = {0x82, 10, 20, 30, 0x00, 40, 50, 60};
    out.push_back(
        {"refused-image-type-10-rle-packets.tga", with(tgaHeader(4, 1, 24), 2, 10) + rle});

    out.push_back({"refused-width-0.tga", tgaHeader(0, 2, 24) + pixels(12, 2)});
    out.push_back({"refused-height-0.tga", tgaHeader(2, 0, 32) + pixels(8, 3)});
    out.push_back({"refused-width-0-height-0.tga", tgaHeader(0, 0, 24)});
    // 24 bytes are enough for 3x2 pixels at up to 32 bits, so those depths are not short of data.
    // 24 and 32 are missing from the list because they are valid.
    for (int depth : {0, 1, 8, 15, 16, 23, 25, 31, 33, 48, 64, 255})
        out.push_back({"refused-depth-" + std::to_string(depth) + ".tga",
                       tgaHeader(3, 2, depth) + pixels(24, static_cast<std::uint32_t>(depth))});
}

void addTruncated(std::vector<Seed>& out) {
    const Bytes good = image(3, 2, 24);
    // A header has 18 bytes. Cuts at 0 to 11 end before the width, and cuts at 12 to 17 end inside
    // width, height, depth or descriptor; the longest lacks the descriptor alone.
    for (std::size_t n = 0; n < 12; ++n)
        out.push_back(
            {"refused-cut-in-lead-in-" + std::to_string(n) + "-bytes.tga", first(good, n)});
    for (std::size_t n = 12; n < 18; ++n)
        out.push_back(
            {"refused-cut-in-size-bytes-" + std::to_string(n) + "-bytes.tga", first(good, n)});
    out.push_back({"refused-32-cut-in-size-bytes-17-bytes.tga", first(image(3, 2, 32), 17)});
    for (int depth : {24, 32}) {
        const Bytes whole = image(3, 2, depth);
        const std::string d = std::to_string(depth);
        const std::size_t pixelBytes = whole.size() - 18;
        out.push_back({"unread-" + d + "-header-alone.tga", first(whole, 18)});
        out.push_back({"unread-" + d + "-one-pixel-byte.tga", first(whole, 19)});
        // Half of 18 or of 24 pixel bytes is 9 or 12, three whole pixels either way, so the cut
        // falls exactly at the end of the first row.
        out.push_back({"unread-" + d + "-half-the-pixels.tga", first(whole, 18 + pixelBytes / 2)});
        out.push_back({"unread-" + d + "-one-byte-short.tga", first(whole, whole.size() - 1)});
    }
}

// Sizes announced far beyond the bytes that follow: nothing may be reserved for them.
void addHuge(std::vector<Seed>& out) {
    const struct {
        int w, h, depth;
        std::size_t follow;
    } cases[] = {
        {65535, 65535, 32, 1}, {65535, 65535, 24, 1}, {65535, 65535, 32, 0},
        {65535, 1, 32, 64},    {1, 65535, 24, 64},    {4096, 4096, 32, 256},
    };
    // The header is built directly, not through image(), which would allocate the announced
    // pixels: 65535 * 65535 * 4 is about 17 GB. The name gives the real file length, 18 + 1 = 19
    // for the first case, which also keeps the two 32-bit cases of that size apart.
    for (const auto& c : cases)
        out.push_back({"unread-huge-" + shape(c.w, c.h, c.depth) + "-in-" +
                           std::to_string(18 + c.follow) + "-bytes.tga",
                       tgaHeader(c.w, c.h, c.depth) + pixels(c.follow, 7)});
}

} // namespace

std::vector<Seed> tgaSeeds() {
    std::vector<Seed> out;
    addValid(out);
    addRefusedHeaders(out);
    addTruncated(out);
    addHuge(out);
    return out;
}
