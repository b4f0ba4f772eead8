// The TGA loader: header rules, byte count and swap, the upload stream, every failure row, and
// hostile files (short, lying about their size, arriving through a pipe).
#include "glrec.h"
#include "tex_fixture.h"
#include "tga.h"

#include <GL/gl.h>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ while Clang answers through __has_feature, so both routes end
// in one macro, which TgaMemory's SetUp tests. The __has_feature call sits in an #if of its own
// because a preprocessor that lacks it could not parse the call on the same line as the defined()
// test.
#define KENDO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KENDO_ASAN 1
#endif
#endif

using glrec::Call;
using glrec::Op;

namespace {

// Only the address matters. A record whose datos still equals it was left alone, and one whose
// datos is null was cleared by the loader. It is static storage, so it must not be passed to free.
unsigned char gOldBuffer[4];

// A record as a previous owner might have left it, so every field the loader must not touch
// shows whether it did.
Textura usedRecord() {
    // The order is datos, bits, ancho, alto, id. In later checks -5 therefore means the depth was
    // not written, -7 a size not written and 77 the texture name not written. A header's unsigned
    // fields cannot yield the negative values, so they cannot be mistaken for something read from
    // a file.
    return Textura{gOldBuffer, -5, -7, -7, 77};
}

// The file's B, G, R(, A) pixels as R, G, B(, A).
Bytes toRgb(const Bytes& file, int n) {
    // Position in the file's pixel for each output channel: red comes from byte 2, green from 1,
    // blue from 0, alpha from 3. Only the first three entries are used when n is 3.
    static const int from[4] = {2, 1, 0, 3};
    Bytes out(file.size());
    // i - i % n is the start of the pixel that holds byte i. With n = 3 and i = 5 the pixel starts
    // at 3 and from[2] is 0, so out[5] takes file[3], the blue byte. The length must be a multiple
    // of n, or a trailing partial pixel would be read past the end.
    for (std::size_t i = 0; i < file.size(); ++i)
        out[i] = file[i - i % n + from[i % n]];
    return out;
}

// Takes its own copy, so many table rows can be derived from one good header without disturbing
// each other. The index is not checked and must lie inside b.
Bytes with(Bytes b, std::size_t at, unsigned char value) {
    b[at] = value;
    return b;
}

// n must not exceed b.size(), since the end iterator is formed without a check.
Bytes firstBytes(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + n);
}

struct Load {
    // 99 is none of the results the tests expect from the loader (1, 0 and -1), so a result that
    // was not filled in shows up as a mismatch.
    int result = 99;
    std::string out;
    int fdsBefore = 0, fdsAfter = 0;
};

// One load through the recording layer, GL taking textures up to `largest` on a side. Every load
// asks for that first, once; the query is checked and taken off, so the stream left is the
// loader's own.
Load load(const std::string& path, Textura* tex, int largest = glrec::kMaxTextureSize) {
    glrec::reset();
    glrec::setMaxTextureSize(largest);
    Load l;
    l.out = captureStdout([&] {
        // Both counts are taken inside the capture, where the capture's two extra descriptors are
        // open each time. They cancel out, and a difference can only come from what happened
        // around the load itself.
        l.fdsBefore = openFds();
        l.result = cargarTGA(path.c_str(), tex);
        l.fdsAfter = openFds();
    });
    EXPECT_TRUE(glrec::takeFirst(Op::GetInteger, GL_MAX_TEXTURE_SIZE)) << glrec::dump();
    EXPECT_EQ(glrec::count(Op::GetInteger), 0u) << glrec::dump();
    return l;
}

// The whole stream of one successful load: a new name, bound, uploaded with rows packed one
// byte apart, the alignment put back, nearest filtering both ways; nothing after, so the new
// texture stays bound.
void expectUpload(unsigned name, GLenum format, int w, int h, const Bytes& rgb) {
    // Reads the recording as load left it, with the size query already taken off, so it has to run
    // before another load resets the stream. The ASSERTs leave this helper only; the calling test
    // goes on after them.
    const std::vector<Call>& c = glrec::calls();
    const Op ops[] = {Op::GenTextures, Op::BindTexture,  Op::PixelStore,  Op::TexImage2D,
                      Op::PixelStore,  Op::TexParameter, Op::TexParameter};
    // The length is asserted before any indexing, as the checks below reach up to c[6].
    ASSERT_EQ(c.size(), 7u) << glrec::dump();
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(c[i].op, ops[i]) << glrec::dump();
    EXPECT_EQ(c[0].e[0], 1u);
    EXPECT_EQ(c[0].e[1], name);
    EXPECT_EQ(c[1].e[0], unsigned(GL_TEXTURE_2D));
    EXPECT_EQ(c[1].e[1], name);
    EXPECT_EQ(c[2].e[0], unsigned(GL_UNPACK_ALIGNMENT));
    EXPECT_EQ(c[2].e[1], 1u);
    const Call& img = c[3];
    EXPECT_EQ(img.e[0], unsigned(GL_TEXTURE_2D));
    EXPECT_EQ(img.e[1], unsigned(format));
    EXPECT_EQ(img.e[2], unsigned(format));
    EXPECT_EQ(img.f[0], w);
    EXPECT_EQ(img.f[1], h);
    EXPECT_EQ(img.f[2], 0) << "level";
    EXPECT_EQ(img.f[3], 0) << "border";
    EXPECT_EQ(img.f[4], GL_UNSIGNED_BYTE);
    EXPECT_EQ(img.f[5], 1) << "unpack alignment during the upload";
    EXPECT_EQ(img.bytes, rgb);
    // 4 is GL's initial unpack alignment. Putting it back means that later uploads which count on
    // the default find it unchanged.
    EXPECT_EQ(c[4].e[0], unsigned(GL_UNPACK_ALIGNMENT));
    EXPECT_EQ(c[4].e[1], 4u);
    const unsigned filters[2] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c[5 + i].e[0], unsigned(GL_TEXTURE_2D));
        EXPECT_EQ(c[5 + i].e[1], filters[i]);
        // 9728 is GL_NEAREST, recorded as a floating-point value. GL's default minifying filter
        // needs mipmaps, so a texture with level 0 alone would be incomplete unless this filter
        // was set.
        EXPECT_EQ(c[5 + i].f[0], 9728.0);
    }
}

// write may take only part of the bytes, so the loop goes on from where it stopped. False means
// that the rest could not be delivered, for instance because the read end is closed; an empty
// vector succeeds without a call.
bool writeAll(int fd, const Bytes& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The read end of a pipe, as a path the loader can open, fed by a thread so that more bytes
// than the pipe holds can flow. An endless source goes on with zeros after the bytes until
// nobody is left to read them.
class PipeSource {
  public:
    explicit PipeSource(Bytes bytes, bool endless = false) {
        // Writing to a pipe with no reader raises SIGPIPE, which by default would end the whole
        // test process. Ignored, it turns into a failed write that stops the thread's loop. The
        // setting stays in force for the process after this object is gone.
        std::signal(SIGPIPE, SIG_IGN);
        EXPECT_EQ(pipe(fds_), 0);
        // The thread holds its own copies of the descriptor and the bytes, so it uses nothing of
        // the object while it runs. Its close of the write end is what the reader sees as end of
        // file.
        writer_ = std::thread([fd = fds_[1], b = std::move(bytes), endless] {
            const Bytes zeros(64 * 1024, 0);
            // The zeros start only once the given bytes have gone through. The inner loop has no
            // body because writeAll does the work, and it ends when a write fails.
            if (writeAll(fd, b))
                while (endless && writeAll(fd, zeros)) {
                }
            close(fd);
        });
    }
    ~PipeSource() {
        // The order matters: a writer blocked on a full pipe wakes with an error only when the
        // last read end is closed. Joining first would wait forever on an endless source. A
        // descriptor the loader left open on the pipe would keep the writer waiting just the same.
        close(fds_[0]);
        writer_.join();
    }
    // Opening this path gives the loader a descriptor of its own on the same pipe, so its close
    // does not affect fds_[0]. It also works in a forked child, which inherits the descriptor
    // under the same number.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fds_[0]); }

  private:
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

class TgaLoad : public ScratchTest {};

// ---- plain functions ------------------------------------------------------------------------

TEST(TgaBytes, CountIsWidthTimesHeightTimesBytesPerPixelInSixtyFourBits) {
    // 65535 x 65535 is 4294836225, already too large for a signed 32-bit int, and times 3 or 4 it
    // no longer fits an unsigned one. The sides must therefore be widened before the first
    // multiplication, not after the last.
    const struct {
        int w, h, bits;
        std::uint64_t want;
    } cases[] = {
        {2, 1, 32, 8},
        {3, 3, 24, 27},
        {256, 256, 24, 196608},
        {65535, 65535, 24, 12884508675ull},
        {65535, 65535, 32, 17179344900ull},
    };
    for (const auto& c : cases) {
        Textura tex{nullptr, c.bits, c.w, c.h, 0};
        EXPECT_EQ(tgaPixelBytes(tex), c.want) << c.w << "x" << c.h << "x" << c.bits;
    }
}

// In the partial row, five bytes at 3 per pixel hold one whole pixel, swapped to 3, 2, 1, and two
// bytes over. Swapping those as a pixel too would touch index 5, one past the end.
TEST(TgaSwap, ExchangesBlueAndRedOfEveryPixel) {
    const struct {
        const char* what;
        int n;
        Bytes in, want;
    } cases[] = {
        {"two pixels of 32 bits",
         4,
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80},
         {0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80}},
        {"three pixels of 24 bits", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {"a partial pixel at the end is left alone", 3, {1, 2, 3, 4, 5}, {3, 2, 1, 4, 5}},
    };
    for (const auto& c : cases) {
        Bytes b = c.in;
        swapRedBlue(b.data(), b.size(), c.n);
        EXPECT_EQ(b, c.want) << c.what;
    }
}

TEST(TgaHeaderParse, EveryLeadInByteAndAllEighteenBytesAreNeeded) {
    const Bytes good = tgaHeader(2, 2, 24);
    // Flips the lowest bit of one lead-in byte at a time, so each of the twelve is shown to count
    // on its own. The later six bytes are left out because they carry the width, height, depth and
    // descriptor, which may differ between acceptable files.
    for (std::size_t at = 0; at < 12; ++at) {
        Textura tex = usedRecord();
        EXPECT_EQ(parseTgaHeader(with(good, at, good[at] ^ 1).data(), 18, &tex), TgaHeader::Foreign)
            << "byte " << at;
        EXPECT_EQ(tex.ancho, -7) << "byte " << at;
    }
    // The buffer is complete each time and only the announced count is short. A parser that looked
    // at the sizes before the count would store 2 here, even for counts such as 16 that already
    // cover both sizes, so -7 must remain.
    for (std::size_t got = 0; got < 18; ++got) {
        Textura tex = usedRecord();
        EXPECT_EQ(parseTgaHeader(good.data(), got, &tex), TgaHeader::Foreign) << got << " bytes";
        EXPECT_EQ(tex.ancho, -7) << got << " bytes";
        EXPECT_EQ(tex.alto, -7) << got << " bytes";
    }
}

TEST(TgaHeaderParse, StoresTheSizesBeforeTestingThemAndTheDepthOnlyOnceAccepted) {
    // The 65535 rows show that the sizes are read as unsigned 16-bit values, as a signed reading
    // would give -1. Depths 31 and 255 show that 24 and 32 are matched exactly rather than as a
    // range or by a few bits. In the Invalid rows the sizes are overwritten while bits keeps -5.
    const struct {
        int w, h, depth;
        TgaHeader want;
        int bits;
    } cases[] = {
        {640, 480, 24, TgaHeader::Accepted, 24}, {65535, 1, 32, TgaHeader::Accepted, 32},
        {1, 65535, 24, TgaHeader::Accepted, 24}, {0, 5, 24, TgaHeader::Invalid, -5},
        {5, 0, 32, TgaHeader::Invalid, -5},      {0, 0, 24, TgaHeader::Invalid, -5},
        {7, 9, 16, TgaHeader::Invalid, -5},      {7, 9, 8, TgaHeader::Invalid, -5},
        {7, 9, 31, TgaHeader::Invalid, -5},      {7, 9, 255, TgaHeader::Invalid, -5},
    };
    for (const auto& c : cases) {
        Textura tex = usedRecord();
        EXPECT_EQ(parseTgaHeader(tgaHeader(c.w, c.h, c.depth).data(), 18, &tex), c.want)
            << c.w << "x" << c.h << "x" << c.depth;
        EXPECT_EQ(tex.ancho, c.w);
        EXPECT_EQ(tex.alto, c.h);
        EXPECT_EQ(tex.bits, c.bits);
        EXPECT_EQ(tex.datos, gOldBuffer);
        EXPECT_EQ(tex.id, 77u);
    }
}

// ---- successful loads -----------------------------------------------------------------------

TEST_F(TgaLoad, SwapsTheTwoByOneExampleAndUploadsItAsRgba) {
    writeFile(file("a.tga"),
              tgaHeader(2, 1, 32) + Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80});
    Textura tex{};
    const Load l = load(file("a.tga"), &tex);
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.out, "");
    const Bytes want = {0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80};
    ASSERT_NE(tex.datos, nullptr);
    EXPECT_EQ(Bytes(tex.datos, tex.datos + 8), want);
    EXPECT_EQ(tex.ancho, 2);
    EXPECT_EQ(tex.alto, 1);
    EXPECT_EQ(tex.bits, 32);
    EXPECT_EQ(tex.id, 1u);
    expectUpload(1, GL_RGBA, 2, 1, want);
    // After a successful load the pixel buffer belongs to the caller, who releases it with free.
    std::free(tex.datos);
}

// Odd 24-bit widths make rows that are not a multiple of 4 bytes long: uploaded at the default
// alignment they would be read past the end of the buffer.
TEST_F(TgaLoad, UploadsEverySizeWithItsFormatAndExactBytes) {
    // 300 is 1 x 256 + 44, so a loader that used only the low byte of the width would report 44.
    // The 3- and 5-pixel rows of 9 and 15 bytes are the ones that need an unpack alignment of 1.
    const struct {
        const char* what;
        int w, h, depth;
        std::size_t trailing;
    } cases[] = {
        {"one pixel at 24 bits", 1, 1, 24, 0},
        {"3x3 at 24 bits, rows of 9 bytes", 3, 3, 24, 0},
        {"5x2 at 24 bits, rows of 15 bytes", 5, 2, 24, 0},
        {"4x4 at 24 bits", 4, 4, 24, 0},
        {"7x3 at 32 bits", 7, 3, 32, 0},
        {"256x128 at 24 bits", 256, 128, 24, 0},
        {"300 wide, the width's high byte in use", 300, 2, 24, 0},
        {"bytes after the pixels are not read", 3, 2, 24, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.depth / 8;
        const Bytes pixels = pattern(static_cast<std::size_t>(c.w) * c.h * n);
        writeFile(file("img.tga"), tgaHeader(c.w, c.h, c.depth) + pixels + pattern(c.trailing));
        Textura tex{};
        const Load l = load(file("img.tga"), &tex);
        ASSERT_EQ(l.result, 1);
        EXPECT_EQ(l.out, "");
        EXPECT_EQ(l.fdsAfter, l.fdsBefore);
        EXPECT_EQ(tex.ancho, c.w);
        EXPECT_EQ(tex.alto, c.h);
        EXPECT_EQ(tex.bits, c.depth);
        const Bytes rgb = toRgb(pixels, n);
        ASSERT_NE(tex.datos, nullptr);
        EXPECT_EQ(Bytes(tex.datos, tex.datos + rgb.size()), rgb);
        EXPECT_EQ(tex.id, 1u);
        expectUpload(1, c.depth == 24 ? GL_RGB : GL_RGBA, c.w, c.h, rgb);
        std::free(tex.datos);
    }
}

TEST_F(TgaLoad, FirstFileRowGoesUpFirstWhateverTheDescriptorSays) {
    // Bytes 1 to 6 are the file's first row. A loader that obeyed the descriptor's vertical origin
    // bit, 0x20, would start the upload with 9, 8, 7, and one that obeyed the horizontal bit,
    // 0x10, with 6, 5, 4. The wanted bytes are the same for each descriptor.
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Bytes want = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    for (unsigned char descriptor : {0x00, 0x20, 0x10, 0x30, 0x08, 0xff}) {
        SCOPED_TRACE(testing::Message() << "descriptor " << int(descriptor));
        writeFile(file("rows.tga"), tgaHeader(2, 2, 24, descriptor) + rows);
        Textura tex{};
        ASSERT_EQ(load(file("rows.tga"), &tex).result, 1);
        expectUpload(1, GL_RGB, 2, 2, want);
        std::free(tex.datos);
    }
}

TEST_F(TgaLoad, EachLoadTakesANewNameAndLeavesItBound) {
    writeFile(file("a.tga"), tgaHeader(1, 1, 24) + pattern(3));
    Textura a{}, b{};
    // The helper load is not used here because it resets the recording at its start. Both loads
    // must fall into one recording for the second name to be 2 and for both binds to be seen.
    glrec::reset();
    captureStdout([&] {
        cargarTGA(file("a.tga").c_str(), &a);
        cargarTGA(file("a.tga").c_str(), &b);
    });
    EXPECT_EQ(a.id, 1u);
    EXPECT_EQ(b.id, 2u);
    const std::vector<Call> binds = glrec::only(Op::BindTexture);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].e[1], 1u);
    EXPECT_EQ(binds[1].e[1], 2u);
    std::free(a.datos);
    std::free(b.datos);
}

// ---- failures -------------------------------------------------------------------------------

TEST_F(TgaLoad, MissingFileNamesItselfAndReturnsZero) {
    const std::string cwd = std::filesystem::current_path();
    // Working from inside the scratch folder lets the path be the bare name, so the expected
    // message holds no folder that changes between runs. The old folder comes back before the
    // checks.
    std::filesystem::current_path(dir);
    Textura tex = usedRecord();
    const Load l = load("img1.tga", &tex);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.out, "No se encontro el archivo img1.tga\n");
    // datos is the one field that changes: it is cleared even though no file was opened, while
    // sizes, depth and name keep what the record held.
    EXPECT_EQ(tex.datos, nullptr);
    EXPECT_EQ(tex.ancho, -7);
    EXPECT_EQ(tex.alto, -7);
    EXPECT_EQ(tex.bits, -5);
    EXPECT_EQ(tex.id, 77u);
    EXPECT_EQ(l.fdsAfter, l.fdsBefore);
    EXPECT_TRUE(glrec::calls().empty());
}

TEST_F(TgaLoad, EveryUnacceptableOrShortFileFailsWithItsMessage) {
    const Bytes ok = tgaHeader(2, 2, 24) + pattern(12);
    const char* const none = "";
    const char* const invalid = "Daton invalidos\n";
    const char* const unread = "Error leyendo imagen\n";
    // The rows fall into three groups. A foreign or incomplete header gives 0 with no message and
    // leaves sizes and depth alone. Bad sizes or a bad depth give 0 with a message and stored
    // sizes. Once the header is accepted, missing pixels give -1 and the depth is stored as well.
    // In the y origin row, byte 11 is the high byte of a little-endian field, so 1 there means
    // 256.
    const struct {
        const char* what;
        Bytes bytes;
        int result;
        const char* message;
        int ancho, alto, bits;
    } cases[] = {
        {"empty file", {}, 0, none, -7, -7, -5},
        {"eleven bytes", firstBytes(ok, 11), 0, none, -7, -7, -5},
        {"run-length encoded, type 10", with(ok, 2, 10), 0, none, -7, -7, -5},
        {"colour-mapped, type 1", with(ok, 2, 1), 0, none, -7, -7, -5},
        {"image ID length 1", with(ok, 0, 1), 0, none, -7, -7, -5},
        {"colour map present", with(ok, 1, 1), 0, none, -7, -7, -5},
        {"colour map specification not empty", with(ok, 7, 24), 0, none, -7, -7, -5},
        {"x origin 1", with(ok, 8, 1), 0, none, -7, -7, -5},
        {"y origin 256", with(ok, 11, 1), 0, none, -7, -7, -5},
        {"five of the six size bytes", firstBytes(ok, 17), 0, none, -7, -7, -5},
        {"width 0", tgaHeader(0, 2, 24) + pattern(12), 0, invalid, 0, 2, -5},
        {"height 0", tgaHeader(2, 0, 32), 0, invalid, 2, 0, -5},
        {"depth 16", tgaHeader(3, 2, 16) + pattern(12), 0, invalid, 3, 2, -5},
        {"depth 8", tgaHeader(3, 2, 8) + pattern(6), 0, invalid, 3, 2, -5},
        {"depth 0", tgaHeader(3, 2, 0), 0, invalid, 3, 2, -5},
        {"header alone", tgaHeader(2, 2, 24), -1, unread, 2, 2, 24},
        {"one pixel byte short", tgaHeader(2, 2, 32) + pattern(15), -1, unread, 2, 2, 32},
        {"19 bytes announcing 65535 x 65535 at 32 bits", tgaHeader(65535, 65535, 32) + Bytes{1}, -1,
         unread, 65535, 65535, 32},
        {"19 bytes announcing 65535 x 65535 at 24 bits", tgaHeader(65535, 65535, 24) + Bytes{1}, -1,
         unread, 65535, 65535, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("bad.tga"), c.bytes);
        // A fresh used record per row keeps the values one row stored from hiding a missing write
        // in the next.
        Textura tex = usedRecord();
        const Load l = load(file("bad.tga"), &tex);
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(l.out, c.message);
        EXPECT_EQ(tex.datos, nullptr);
        EXPECT_EQ(tex.id, 77u);
        EXPECT_EQ(tex.ancho, c.ancho);
        EXPECT_EQ(tex.alto, c.alto);
        EXPECT_EQ(tex.bits, c.bits);
        EXPECT_EQ(l.fdsAfter, l.fdsBefore) << "file left open";
        EXPECT_TRUE(glrec::calls().empty()) << glrec::dump();
    }
}

TEST_F(TgaLoad, ADirectoryIsNotAnImage) {
    Textura tex = usedRecord();
    const Load l = load(dir, &tex);
    EXPECT_EQ(l.result, 0);
    // A directory does exist, so the silence matters: the message about a file not found belongs
    // to a path that cannot be opened.
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(tex.datos, nullptr);
    EXPECT_EQ(l.fdsAfter, l.fdsBefore);
}

// GL takes textures up to its largest side: an image that fits loads as before; one a texel wider
// or higher fails as a short file does, with its sizes and depth stored, although all its pixels
// are in the file.
TEST_F(TgaLoad, AnImageLargerThanTheLargestTextureFailsAsAShortOne) {
    // The limit applies to each side by itself, not to the area: 8 x 1 passes under a limit of 8,
    // while 9 x 1 fails. 300 x 2 has far fewer pixels than 256 x 256 and is still refused.
    const struct {
        const char* what;
        int largest, w, h, depth, result;
    } cases[] = {
        {"as wide as the largest texture", 8, 8, 1, 24, 1},
        {"as high", 8, 1, 8, 32, 1},
        {"a square of the largest side", 8, 8, 8, 32, 1},
        {"one wider", 8, 9, 1, 24, -1},
        {"one higher", 8, 2, 9, 32, -1},
        {"one wider and one higher", 8, 9, 9, 24, -1},
        {"300 wide where GL takes 256", 256, 300, 2, 24, -1},
        {"a GL that takes no texture", 0, 1, 1, 24, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.depth / 8;
        const Bytes pixels = pattern(static_cast<std::size_t>(c.w) * c.h * n);
        writeFile(file("img.tga"), tgaHeader(c.w, c.h, c.depth) + pixels);
        Textura tex = usedRecord();
        const Load l = load(file("img.tga"), &tex, c.largest);
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(l.fdsAfter, l.fdsBefore) << "file left open";
        // Sizes and depth are checked for both outcomes, because the limit comes into play after
        // the header has been accepted.
        EXPECT_EQ(tex.ancho, c.w);
        EXPECT_EQ(tex.alto, c.h);
        EXPECT_EQ(tex.bits, c.depth);
        if (c.result == 1) {
            EXPECT_EQ(l.out, "");
            expectUpload(1, c.depth == 24 ? GL_RGB : GL_RGBA, c.w, c.h, toRgb(pixels, n));
            std::free(tex.datos);
        } else {
            EXPECT_EQ(l.out, "Error leyendo imagen\n");
            EXPECT_EQ(tex.datos, nullptr);
            EXPECT_EQ(tex.id, 77u);
            EXPECT_TRUE(glrec::calls().empty()) << glrec::dump();
        }
    }
}

// ---- streams --------------------------------------------------------------------------------

TEST(TgaStream, PipesAreReadInGrowingChunksWithTheSameResults) {
    // 262144 bytes, four times the 65536 that a Linux pipe holds by default. The load can only
    // finish if it reads while the writer thread is still writing, and it has to cope with reads
    // that return less than it asked for.
    const Bytes big = pattern(256 * 256 * 4);
    const Bytes odd = pattern(300 * 300 * 3);
    const struct {
        const char* what;
        Bytes bytes;
        int result;
        const char* message;
        int n;
        Bytes pixels;
    } cases[] = {
        {"3x2 at 24 bits", tgaHeader(3, 2, 24) + pattern(18), 1, "", 3, pattern(18)},
        {"256x256 at 32 bits, more than the pipe holds", tgaHeader(256, 256, 32) + big, 1, "", 4,
         big},
        {"300x300 at 24 bits, not a whole number of chunks", tgaHeader(300, 300, 24) + odd, 1, "",
         3, odd},
        {"run-length encoded", with(tgaHeader(3, 2, 24), 2, 10) + pattern(18), 0, "", 3, {}},
        {"header alone", tgaHeader(2, 2, 24), -1, "Error leyendo imagen\n", 3, {}},
        {"one byte short of 256x256 at 32 bits",
         tgaHeader(256, 256, 32) + firstBytes(big, big.size() - 1),
         -1,
         "Error leyendo imagen\n",
         4,
         {}},
        {"19 bytes announcing 65535 x 65535",
         tgaHeader(65535, 65535, 32) + Bytes{1},
         -1,
         "Error leyendo imagen\n",
         4,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fds = openFds();
        Textura tex = usedRecord();
        Load l;
        {
            // The inner block ends the source, and with it the pipe and its thread, before
            // descriptors are counted again. The counts inside load are not compared here, since
            // the writer thread may close its end between them and change the process-wide number.
            PipeSource source(c.bytes);
            l = load(source.path(), &tex);
        }
        EXPECT_EQ(openFds(), fds) << "file left open";
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(l.out, c.message);
        if (c.result == 1) {
            const Bytes rgb = toRgb(c.pixels, c.n);
            ASSERT_NE(tex.datos, nullptr);
            EXPECT_EQ(Bytes(tex.datos, tex.datos + rgb.size()), rgb);
            const std::vector<Call> img = glrec::only(Op::TexImage2D);
            ASSERT_EQ(img.size(), 1u);
            EXPECT_EQ(img[0].bytes, rgb);
            std::free(tex.datos);
        } else {
            EXPECT_EQ(tex.datos, nullptr);
            EXPECT_EQ(tex.id, 77u);
        }
    }
}

// Runs the load on a thread of its own. A load still waiting after 10 s is the fault looked for;
// `release` then gives it what it waits for, so that the test ends and reports it.
Load loadUnlessItWaits(const std::string& path, Textura* tex, const std::function<void()>& release,
                       bool* waited) {
    // The async policy forces a new thread. Under the default policy the load might be deferred
    // until get, and wait_for would then not be timing it at all.
    auto pending = std::async(std::launch::async, [&] { return load(path, tex); });
    *waited = pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    // release has to unblock the load, because get below waits without a limit. That wait also
    // keeps the captured references alive until the thread is done.
    if (*waited) release();
    return pending.get();
}

// A writer already waiting in open when the loader arrives, as `cat img.tga > fifo &` is.
class WaitingWriter {
  public:
    WaitingWriter(const std::string& fifo, Bytes bytes)
        : thread_([this, fifo, b = std::move(bytes)] {
              // The kernel's thread number is needed because the folders under /proc/self/task are
              // named by it; std::thread's own id does not give it portably.
              tid_ = static_cast<pid_t>(syscall(SYS_gettid));
              // Opening a FIFO for writing alone blocks until somebody opens it for reading, which
              // is the state the constructor waits for.
              const int fd = open(fifo.c_str(), O_WRONLY);
              if (fd < 0) return;
              writeAll(fd, b);
              close(fd);
          }) {
        // Setting this after the thread has started is early enough: the writer cannot get past
        // open until a reader arrives, and the loader is called only once the constructor has
        // returned.
        std::signal(SIGPIPE, SIG_IGN);
        // Asleep once it is in open: nothing else it does before can sleep.
        for (int i = 0; i < 10000 && !asleep(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The join ends only if a reader has opened the FIFO, so a test that makes a writer must also
    // load from it.
    ~WaitingWriter() { thread_.join(); }

  private:
    bool asleep() const {
        // 0 means that the thread has not yet stored its number, so there is no task folder to
        // look at.
        if (tid_ == 0) return false;
        std::ifstream in("/proc/self/task/" + std::to_string(tid_) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), {});
        // The line reads as number, name in parentheses, state. The name may itself contain
        // parentheses or spaces, so the search runs from the end: in "12 (a) b) S 1" the last ") "
        // stands right before the S, which marks an interruptible sleep.
        const auto end = stat.rfind(") ");
        return end != std::string::npos && stat.compare(end + 2, 1, "S") == 0;
    }
    // Declared before thread_ because members are initialised in this order, and the thread stores
    // into tid_ as soon as it starts.
    std::atomic<pid_t> tid_{0};
    std::thread thread_;
};

// A named FIFO with no writer, or a terminal where nothing was typed, ends at once as an empty
// file does; a FIFO whose writer is already there is read in full as before.
TEST_F(TgaLoad, FifosAndTerminalsAreOpenedWithoutWaitingForData) {
    bool waited = false;
    {
        SCOPED_TRACE("a FIFO with no writer");
        ASSERT_EQ(mkfifo(file("fifo.tga").c_str(), 0600), 0);
        Textura tex = usedRecord();
        // The release opens and closes the write end, which lets a reader stuck in open go on and
        // then see end of file. O_NONBLOCK keeps the release itself from waiting when no reader is
        // there.
        const Load l = loadUnlessItWaits(
            file("fifo.tga"), &tex,
            [&] { close(open(file("fifo.tga").c_str(), O_WRONLY | O_NONBLOCK)); }, &waited);
        EXPECT_FALSE(waited) << "the load waited for a writer";
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.out, "");
        EXPECT_EQ(tex.ancho, -7);
        EXPECT_EQ(tex.datos, nullptr);
        EXPECT_EQ(l.fdsAfter, l.fdsBefore) << "file left open";
    }
    {
        SCOPED_TRACE("a terminal with nothing typed");
        // O_NOCTTY keeps the new terminal from becoming the test process's controlling one.
        // grantpt and unlockpt must both succeed before the side named by ptsname can be opened.
        // The master stays open during the load, so the loader meets a silent terminal rather than
        // a hung-up one.
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        Textura tex = usedRecord();
        // Closing the terminal's other side ends a read that waits on it.
        const Load l = loadUnlessItWaits(
            ptsname(master), &tex,
            [&] {
                close(master);
                // Marks the descriptor as closed, so that the close after the load does not act on
                // the same number twice.
                master = -1;
            },
            &waited);
        if (master >= 0) close(master);
        EXPECT_FALSE(waited) << "the load waited for typing";
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.out, "");
        EXPECT_EQ(tex.datos, nullptr);
        EXPECT_EQ(l.fdsAfter, l.fdsBefore) << "file left open";
    }
    {
        SCOPED_TRACE("a FIFO whose writer waits for a reader");
        ASSERT_EQ(mkfifo(file("fed.tga").c_str(), 0600), 0);
        // 196608 pixel bytes are more than a default pipe holds, so writer and loader must run at
        // the same time. Descriptor counts are not compared here, as the writer opens and closes
        // its own meanwhile.
        const Bytes pixels = pattern(256 * 256 * 3);
        WaitingWriter writer(file("fed.tga"), tgaHeader(256, 256, 24) + pixels);
        Textura tex{};
        const Load l = load(file("fed.tga"), &tex);
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(l.out, "");
        const Bytes rgb = toRgb(pixels, 3);
        ASSERT_NE(tex.datos, nullptr);
        EXPECT_EQ(Bytes(tex.datos, tex.datos + rgb.size()), rgb);
        expectUpload(1, GL_RGB, 256, 256, rgb);
        std::free(tex.datos);
    }
}

// ---- memory ---------------------------------------------------------------------------------

struct Outcome {
    // Plain data with no pointers, because the child sends it through a pipe as raw bytes. The
    // address in datos would mean nothing to the parent, so only whether it was null is carried
    // over; longer output is cut to fit out.
    int result;
    bool datosNull;
    int ancho, alto, bits;
    char out[64];
};

// Loads path in a child whose address space is capped 512 MiB above what it already uses: a
// load that tries to reserve gigabytes fails there, instead of succeeding lazily as it would
// where memory is overcommitted.
Outcome loadWithCappedMemory(const std::string& path, int largest = glrec::kMaxTextureSize) {
    Outcome o{};
    int p[2];
    if (pipe(p) != 0) return o;
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        // The first number in statm is the process's whole virtual size in pages. Times the page
        // size it gives bytes, and 512 << 20 adds 512 MiB. The cap is set in the child so that the
        // test process keeps its own limits.
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (512ul << 20);
        const rlimit lim{cap, cap};
        setrlimit(RLIMIT_AS, &lim);
        glrec::setMaxTextureSize(largest);
        Textura tex = usedRecord();
        const std::string out = captureStdout([&] { o.result = cargarTGA(path.c_str(), &tex); });
        o.datosNull = tex.datos == nullptr;
        o.ancho = tex.ancho;
        o.alto = tex.alto;
        o.bits = tex.bits;
        std::snprintf(o.out, sizeof o.out, "%s", out.c_str());
        // _exit skips exit handlers and stdio flushing, so output the parent had buffered at the
        // fork is not printed a second time and the child does not go on as a second test run.
        _exit(write(p[1], &o, sizeof o) == sizeof o ? 0 : 1);
    }
    // With the parent's copy of the write end closed, a child that dies before reporting makes
    // read return 0 instead of blocking. That case is marked 98, which no test expects.
    close(p[1]);
    o.result = 99;
    if (read(p[0], &o, sizeof o) != sizeof o) o.result = 98;
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return o;
}

class TgaMemory : public ScratchTest {
  protected:
    void SetUp() override {
#ifdef KENDO_ASAN
        // Skipping in SetUp leaves it at once, and the test body is then not run.
        GTEST_SKIP() << "the address sanitizer cannot run under a capped address space";
#endif
        ScratchTest::SetUp();
    }
};

TEST_F(TgaMemory, AHeaderLyingAboutItsSizeReservesNoMemory) {
    writeFile(file("regular.tga"), tgaHeader(65535, 65535, 32) + Bytes{1});
    std::signal(SIGPIPE, SIG_IGN);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const Bytes head = tgaHeader(65535, 65535, 32) + Bytes{1};
    // 19 bytes fit into an empty pipe, so this write needs no reader yet. Closing the write end
    // next makes the loader reach end of file right after them, as it would in the regular file.
    ASSERT_EQ(write(p[1], head.data(), head.size()), ssize_t(head.size()));
    close(p[1]);
    const std::string paths[] = {file("regular.tga"), "/proc/self/fd/" + std::to_string(p[0])};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Outcome o = loadWithCappedMemory(path);
        EXPECT_EQ(o.result, -1);
        EXPECT_STREQ(o.out, "Error leyendo imagen\n");
        EXPECT_TRUE(o.datosNull);
        EXPECT_EQ(o.ancho, 65535);
        EXPECT_EQ(o.alto, 65535);
        EXPECT_EQ(o.bits, 32);
    }
    close(p[0]);
}

// A sparse file that really holds 65535 x 65535 x 4 pixel bytes passes the size check, and a GL
// that takes any size passes it on, so the capped allocation is what fails.
TEST_F(TgaMemory, AnAllocationThatFailsIsReported) {
    writeFile(file("huge.tga"), tgaHeader(65535, 65535, 32));
    // Growing the file leaves a hole that takes no disk blocks but counts in its size: the 18
    // header bytes plus just under 16 GiB of pixels, far above the 512 MiB the child may add.
    std::filesystem::resize_file(file("huge.tga"), 18 + 17179344900ull);
    const Outcome o = loadWithCappedMemory(file("huge.tga"), kTgaAnySide);
    EXPECT_EQ(o.result, -1);
    EXPECT_STREQ(o.out, "Error asignando memoria\n");
    EXPECT_TRUE(o.datosNull);
    EXPECT_EQ(o.ancho, 65535);
    EXPECT_EQ(o.alto, 65535);
    EXPECT_EQ(o.bits, 32);
}

// Images larger than GL takes whose pixels are all there, or keep coming: reserving them under the
// capped address space would fail as "Error asignando memoria"; refused by their size, they fail
// before anything is reserved, as short files.
TEST_F(TgaMemory, AnImageLargerThanGLTakesIsRefusedBeforeItsPixelsAreReserved) {
    writeFile(file("sparse.tga"), tgaHeader(32768, 16384, 32));
    // 32768 x 16384 x 4 is 2 GiB, four times the child's allowance. The ull suffix widens the
    // product, which would not fit a signed 32-bit int.
    std::filesystem::resize_file(file("sparse.tga"), 18 + 32768ull * 16384 * 4);
    // Its writer thread stays in the parent, as fork copies only the calling thread, and feeds the
    // child through the inherited descriptor. A loader that collected the pixels first would grow
    // its buffer until it met the cap and give the other message.
    PipeSource endless(tgaHeader(65535, 65535, 32), true);
    const struct {
        const char* what;
        std::string path;
        int w, h;
    } cases[] = {
        {"a sparse regular file of 32768 x 16384 at 32 bits", file("sparse.tga"), 32768, 16384},
        {"a pipe announcing 65535 x 65535 at 32 bits that never ends", endless.path(), 65535,
         65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = loadWithCappedMemory(c.path);
        EXPECT_EQ(o.result, -1);
        EXPECT_STREQ(o.out, "Error leyendo imagen\n");
        EXPECT_TRUE(o.datosNull);
        EXPECT_EQ(o.ancho, c.w);
        EXPECT_EQ(o.alto, c.h);
        EXPECT_EQ(o.bits, 32);
    }
}

} // namespace
