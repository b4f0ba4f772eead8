// Reading a TGA file into a Textura: header check, pixel bytes, blue/red swap. No GL here.
#include "tga.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// ID length 0, no colour map, type 2 (uncompressed true colour), empty colour map, origin 0, 0.
const unsigned char kLeadIn[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr std::uint64_t kFirstChunk = 64 * 1024;

enum class Read { Done, NoMemory, Short };

void say(const char* message) {
    std::fputs(message, stdout);
    std::fflush(stdout);
}

bool fits(std::uint64_t size) {
    return static_cast<std::size_t>(size) == size;
}

// A regular file knows how many bytes it has left, so a header that announces more pixels than
// that is refused before any memory is reserved for them.
Read readSized(std::FILE* f, std::uint64_t size, std::uint64_t remaining, unsigned char** out) {
    if (size > remaining) return Read::Short;
    if (!fits(size)) return Read::NoMemory;
    auto* buf = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
    if (!buf) return Read::NoMemory;
    if (std::fread(buf, 1, static_cast<std::size_t>(size), f) != size) {
        std::free(buf);
        return Read::Short;
    }
    *out = buf;
    return Read::Done;
}

// A pipe or a device cannot tell its length: the buffer grows, doubling, only as bytes arrive.
Read readGrowing(std::FILE* f, std::uint64_t size, unsigned char** out) {
    unsigned char* buf = nullptr;
    std::uint64_t got = 0;
    std::uint64_t cap = 0;
    while (got < size) {
        std::uint64_t next = cap == 0 ? kFirstChunk : 2 * cap;
        if (next > size) next = size;
        auto* grown =
            fits(next)
                ? static_cast<unsigned char*>(std::realloc(buf, static_cast<std::size_t>(next)))
                : nullptr;
        if (!grown) {
            std::free(buf);
            return Read::NoMemory;
        }
        buf = grown;
        cap = next;
        const auto want = static_cast<std::size_t>(cap - got);
        const std::size_t n = std::fread(buf + got, 1, want, f);
        got += n;
        if (n < want) {
            std::free(buf);
            return Read::Short;
        }
    }
    *out = buf;
    return Read::Done;
}

Read readPixels(std::FILE* f, std::uint64_t size, unsigned char** out) {
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t at = ftello(f);
        if (at >= 0) {
            const std::uint64_t remaining =
                st.st_size > at ? static_cast<std::uint64_t>(st.st_size - at) : 0;
            return readSized(f, size, remaining, out);
        }
    }
    return readGrowing(f, size, out);
}

#ifdef _WIN32
// Nothing under a file's name in a folder makes its open or its reads wait on Windows: there are
// no FIFOs there (pipes live under \\.\pipe\), devices have reserved names (CON, COM1, ...)
// that no image of the programs has, and there is no controlling terminal to take.
std::FILE* openImage(const char* path) {
    return std::fopen(path, "rb");
}
#else
// Opened without waiting for a FIFO's writer or a device's carrier. A FIFO then reads blocking: a
// writer that is there sends all it has, and with none the first read ends the file. A device
// stays non-blocking, so that one with nothing to give ends there too.
std::FILE* openImage(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}
#endif

int decodeOpen(std::FILE* f, Textura* tex, int maxSide) {
    unsigned char head[18];
    std::size_t got = std::fread(head, 1, 12, f);
    if (got == 12 && std::memcmp(head, kLeadIn, 12) == 0) got += std::fread(head + 12, 1, 6, f);
    switch (parseTgaHeader(head, got, tex)) {
    case TgaHeader::Foreign:
        return 0;
    case TgaHeader::Invalid:
        say("Daton invalidos\n");
        return 0;
    case TgaHeader::Accepted:
        break;
    }
    const std::uint64_t size = tgaPixelBytes(*tex);
    unsigned char* pixels = nullptr;
    // An image GL cannot take would cost its memory for nothing: it fails as a short file does,
    // and like one leaves its surfaces untextured.
    const bool takeable = tex->ancho <= maxSide && tex->alto <= maxSide;
    switch (takeable ? readPixels(f, size, &pixels) : Read::Short) {
    case Read::NoMemory:
        say("Error asignando memoria\n");
        return -1;
    case Read::Short:
        say("Error leyendo imagen\n");
        return -1;
    case Read::Done:
        break;
    }
    swapRedBlue(pixels, size, tex->bits / 8);
    tex->datos = pixels;
    return 1;
}

} // namespace

TgaHeader parseTgaHeader(const unsigned char* head, std::size_t got, Textura* tex) {
    if (got < 12 || std::memcmp(head, kLeadIn, 12) != 0 || got < 18) return TgaHeader::Foreign;
    tex->ancho = head[12] + 256 * head[13];
    tex->alto = head[14] + 256 * head[15];
    const int depth = head[16];
    if (tex->ancho == 0 || tex->alto == 0 || (depth != 24 && depth != 32))
        return TgaHeader::Invalid;
    tex->bits = depth;
    return TgaHeader::Accepted;
}

std::uint64_t tgaPixelBytes(const Textura& tex) {
    return static_cast<std::uint64_t>(tex.ancho) * static_cast<std::uint64_t>(tex.alto) *
           static_cast<std::uint64_t>(tex.bits / 8);
}

namespace {

// The swap of 3- and 4-byte pixels works on blocks of 48 bytes (whole pixels of either size, three
// 16-byte vectors): every byte is kept, or taken from two bytes on (the first of a pixel), or from
// two bytes back (the third), chosen by byte masks. Masks make it the same on any byte order.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
constexpr std::uint64_t kBlock = 48;

struct Roles {
    unsigned char keep[kBlock], fromRight[kBlock], fromLeft[kBlock];
};

constexpr Roles rolesFor(std::uint64_t n) {
    Roles r{};
    for (std::uint64_t i = 0; i < kBlock; ++i) {
        const std::uint64_t at = i % n;
        (at == 0 ? r.fromRight : at == 2 ? r.fromLeft : r.keep)[i] = 0xff;
    }
    return r;
}

constexpr Roles kRoles3 = rolesFor(3), kRoles4 = rolesFor(4);

Bytes16 load16(const unsigned char* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct BlockSwap {
    Bytes16 keep[3], fromRight[3], fromLeft[3];

    explicit BlockSwap(const Roles& roles) {
        for (int j = 0; j < 3; ++j) {
            keep[j] = load16(roles.keep + 16 * j);
            fromRight[j] = load16(roles.fromRight + 16 * j);
            fromLeft[j] = load16(roles.fromLeft + 16 * j);
        }
    }
    // The block at p, swapped; reads p - 2 to p + 50, of which the masks use p to p + 48.
    void swapped(const unsigned char* p, Bytes16 out[3]) const {
        for (int j = 0; j < 3; ++j) {
            const unsigned char* q = p + 16 * j;
            out[j] = (load16(q) & keep[j]) | (load16(q + 2) & fromRight[j]) |
                     (load16(q - 2) & fromLeft[j]);
        }
    }
};

// Swaps the blocks from `from` (at least 2, a multiple of kBlock) while a block and the two bytes
// after it fit; gives the offset where the blocks stopped. Each block is loaded before the one
// ahead of it is stored, so no load waits on a store that it overlaps: the bytes the two share
// are the ones the masks drop.
std::uint64_t swapBlocks(unsigned char* pixels, std::uint64_t from, std::uint64_t size, int n) {
    std::uint64_t i = from;
    if (i + kBlock + 2 > size) return i;
    const BlockSwap s(n == 3 ? kRoles3 : kRoles4);
    Bytes16 pending[3];
    s.swapped(pixels + i, pending);
    for (; i + 2 * kBlock + 2 <= size; i += kBlock) {
        Bytes16 next[3];
        s.swapped(pixels + i + kBlock, next);
        std::memcpy(pixels + i, pending, sizeof pending);
        std::memcpy(pending, next, sizeof next);
    }
    std::memcpy(pixels + i, pending, sizeof pending);
    return i + kBlock;
}

} // namespace

void swapRedBlue(unsigned char* pixels, std::uint64_t size, int n) {
    if (n < 3) return;
    const auto step = static_cast<std::uint64_t>(n);
    std::uint64_t i = 0;
    if (n == 3 || n == 4) {
        // The first block goes a pixel at a time: its loads two bytes back would leave the buffer.
        for (; i < kBlock && i + step <= size; i += step)
            std::swap(pixels[i], pixels[i + 2]);
        if (i == kBlock) i = swapBlocks(pixels, i, size, n);
    }
    for (; i + step <= size; i += step)
        std::swap(pixels[i], pixels[i + 2]);
}

int decodeTGA(const char* path, Textura* tex, int maxSide) {
    int result = 0;
    std::FILE* f = openImage(path);
    if (!f) {
        std::printf("No se encontro el archivo %s\n", path);
        std::fflush(stdout);
    } else {
        result = decodeOpen(f, tex, maxSide);
        std::fclose(f);
    }
    if (result != 1) tex->datos = nullptr;
    return result;
}
