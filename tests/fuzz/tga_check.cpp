// The checks of one TGA load. The expected answer is worked out here from the file layout alone,
// independently of the loader's own header code.
#include "tga_check.h"

#include "glrec.h"
#include "tga.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>

namespace {

// Works out from a file's bytes what a load must give, runs cargarTGA under a chosen texture limit
// and gathers each mismatch into one text. A load starts from a Textura filled with the old values
// below, so a field the loader left alone can be told from one it wrote. The GL record is reset
// before and after a load, and its calls are compared with the expected answer.
unsigned char gOldBuffer[4];
// No header can yield the negative values: a side is read as 0 to 65535 and the depth as one byte.
constexpr unsigned kOldId = 77;
constexpr int kOldSize = -7;
constexpr int kOldBits = -5;

// The defaults describe a file refused at its lead-in, where sizes and bits stay as they were.
struct Expected {
    int result = 0;
    int ancho = kOldSize, alto = kOldSize, bits = kOldBits;
    std::uint64_t pixelBytes = 0;
};

// What a load gives where GL takes textures up to `largest` on a side.
Expected expected(const unsigned char* b, std::size_t n, int largest) {
    static const unsigned char leadIn[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Expected e;
    if (n < 18 || std::memcmp(b, leadIn, 12) != 0) return e;
    // Low byte first: 0x2C then 0x01 gives 300. The sides are set before the next test, so a file
    // refused for its depth or a zero side must still have them stored, with bits untouched.
    e.ancho = b[12] | b[13] << 8;
    e.alto = b[14] | b[15] << 8;
    const int depth = b[16];
    if (e.ancho == 0 || e.alto == 0 || (depth != 24 && depth != 32)) return e;
    e.bits = depth;
    // Widened before multiplying, since 65535 x 65535 x 4 does not fit in 32 bits.
    e.pixelBytes = std::uint64_t(e.ancho) * std::uint64_t(e.alto) * std::uint64_t(depth / 8);
    const bool takeable = e.ancho <= largest && e.alto <= largest;
    // n is at least 18 here, so the subtraction cannot wrap. Bytes beyond the pixels are accepted.
    e.result = takeable && n - 18 >= e.pixelBytes ? 1 : -1;
    return e;
}

// Which of the first 64 descriptors are open: a load that leaves its file open changes it.
std::uint64_t openFds() {
    std::uint64_t mask = 0;
    for (int fd = 0; fd < 64; ++fd)
        if (fcntl(fd, F_GETFD) != -1) mask |= std::uint64_t(1) << fd;
    return mask;
}

// Adds to the list and lets the checks go on, so one load can report several faults; an empty list
// means it passed.
void note(std::string& wrong, bool ok, const std::string& what) {
    if (ok) return;
    if (!wrong.empty()) wrong += "; ";
    wrong += what;
}

std::string num(long long v) {
    return std::to_string(v);
}

void checkLoaded(std::string& wrong, const Textura& tex, const Expected& e,
                 const unsigned char* bytes) {
    note(wrong, tex.datos != nullptr, "loaded without pixels");
    if (!tex.datos) return;
    const auto size = static_cast<std::size_t>(e.pixelBytes);
    // The usable size may exceed what was asked for, so only a shortfall shows here.
    note(wrong, malloc_usable_size(tex.datos) >= size, "pixel buffer smaller than the image");
    const int step = e.bits / 8;
    std::string swapped(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        static const int from[4] = {2, 1, 0, 3};
        // Finds the start of the pixel, then the exchanged channel: with step 3, i = 5 reads pixel
        // byte 5 - 2 + 0 = 3. A fourth byte keeps its place.
        swapped[i] = static_cast<char>(bytes[18 + i - i % step + from[i % step]]);
    }
    note(wrong, std::memcmp(tex.datos, swapped.data(), size) == 0,
         "pixels not the file's with red and blue exchanged");
    note(wrong, tex.id == 1, "texture name " + num(tex.id) + ", not the first one");

    const std::vector<glrec::Call> uploads = glrec::only(glrec::Op::TexImage2D);
    note(wrong, uploads.size() == 1, num(long(uploads.size())) + " uploads");
    if (uploads.size() != 1) return;
    const glrec::Call& up = uploads[0];
    const unsigned format = e.bits == 24 ? GL_RGB : GL_RGBA;
    note(wrong, up.e[1] == format && up.e[2] == format, "upload format");
    note(wrong, up.f[0] == e.ancho && up.f[1] == e.alto, "upload size");
    note(wrong, up.bytes.size() == size && std::memcmp(up.bytes.data(), swapped.data(), size) == 0,
         "uploaded bytes differ from the pixels");
}

std::string checkAt(const char* path, const unsigned char* bytes, std::size_t size, int largest,
                    int* result) {
    const Expected e = expected(bytes, size, largest);
    glrec::reset();
    glrec::setMaxTextureSize(largest);
    Textura tex{gOldBuffer, kOldBits, kOldSize, kOldSize, kOldId};
    const std::uint64_t fdsBefore = openFds();
    const int got = cargarTGA(path, &tex);
    *result = got;

    std::string wrong;
    // Must come before the failed-load check below, which wants an empty record although this
    // query is made on every load.
    note(wrong, glrec::takeFirst(glrec::Op::GetInteger, GL_MAX_TEXTURE_SIZE),
         "the largest texture not asked for first");
    note(wrong, got == 1 || got == 0 || got == -1, "result " + num(got) + " is not 1, 0 or -1");
    note(wrong, got == e.result, "result " + num(got) + ", expected " + num(e.result));
    note(wrong, openFds() == fdsBefore, "file left open");
    note(wrong, tex.ancho == e.ancho && tex.alto == e.alto,
         "size " + num(tex.ancho) + "x" + num(tex.alto) + ", expected " + num(e.ancho) + "x" +
             num(e.alto));
    note(wrong, tex.bits == e.bits, "bits " + num(tex.bits) + ", expected " + num(e.bits));
    // Pixels are compared only if both answers are 1, as only then is the file known to hold
    // pixelBytes bytes after its header.
    if (got == 1 && e.result == 1) {
        checkLoaded(wrong, tex, e, bytes);
    } else if (got != 1) {
        note(wrong, tex.datos == nullptr, "failed load left a pixel buffer");
        note(wrong, tex.id == kOldId, "failed load changed the texture name");
        note(wrong, glrec::calls().empty(), "failed load called GL");
    }
    // The old buffer is static, so it must not reach free.
    if (got == 1 && tex.datos != gOldBuffer) std::free(tex.datos);
    glrec::reset();
    return wrong;
}

} // namespace

std::string checkTgaLoad(const char* path, const unsigned char* bytes, std::size_t size,
                         int* result) {
    const Expected any = expected(bytes, size, kTgaAnySide);
    // Bits still at the old value mean the header was refused, whatever the texture limit, so one
    // load is enough.
    if (any.bits == kOldBits) return checkAt(path, bytes, size, kTgaAnySide, result);
    // An accepted header is loaded where GL takes its larger side exactly, then where GL takes
    // one texel less, which must fail before the pixels are read.
    const int side = std::max(any.ancho, any.alto);
    std::string wrong = checkAt(path, bytes, size, side, result);
    int below = 0;
    // A 4 by 2 image is loaded with limit 4, then 3. This answer goes to below, so the caller's
    // result keeps the one from the limit that fits.
    const std::string tooLarge = checkAt(path, bytes, size, side - 1, &below);
    note(wrong, tooLarge.empty(), "where GL takes " + num(side - 1) + ": " + tooLarge);
    return wrong;
}
