// cargarTGA on 2048 by 2048 images of 32 and 24 bits, written here, against the floor of any
// loader: a plain read of the same bytes into a ready buffer plus glTexImage2D of ready pixels.
// Both end with glFinish and delete their texture, in a real GL context. The decoded bytes are
// checked first: a fast loader that gives other pixels is no result.
#include "harness.h"
#include "tga.h"
#include "tga_header.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Times cargarTGA on generated images beside its parts (decode, file read, channel swap) and
// beside a plain read and upload. main opens a window first, because the uploads need a current GL
// context, then checks the swap and the decoder; a mismatch throws before anything is timed. The
// benchmarks are only registered inside the loop over pixel sizes and run after it, so their
// lambdas capture path and sizes by value.
constexpr int kSide = 2048;

// Writes the image and gives the pixel bytes cargarTGA must produce from it.
std::vector<unsigned char> writeImage(const std::string& path, int bits) {
    std::vector<unsigned char> bytes = tgaHeader(kSide, kSide, bits, bits == 32 ? 8 : 0);
    std::uint32_t seed = 12345;
    const std::size_t n = static_cast<std::size_t>(kSide) * kSide * (bits / 8);
    for (std::size_t i = 0; i < n; ++i) {
        // A linear congruential step with a fixed seed, so each run writes the same bytes;
        // unsigned overflow wraps as intended. The top byte is used because the low bits of such a
        // generator repeat after very few steps.
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(static_cast<unsigned char>(seed >> 24));
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The order matters: a null f stops the test before fwrite, and fclose counts as well because
    // it flushes the last buffered bytes.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f))
        throw std::runtime_error("cannot write " + path);
    // The expected pixels start after the 18-byte TGA header.
    std::vector<unsigned char> want(bytes.begin() + 18, bytes.end());
    const auto step = static_cast<std::size_t>(bits / 8);
    // TGA stores blue first, so B, G, R, A in the file must come out as R, G, B, A; green and
    // alpha stay put.
    for (std::size_t i = 0; i + step <= want.size(); i += step)
        std::swap(want[i], want[i + 2]);
    return want;
}

// The loader's swap against the plain exchange of bytes 0 and 2, around its block edges.
void checkSwap() {
    // Sizes that are no multiple of the pixel are tried too: with 10 bytes of 3-byte pixels, those
    // at 0, 3 and 6 are swapped and byte 9 must stay as it was.
    for (int n : {3, 4})
        for (std::size_t size = 0; size < 400; ++size) {
            std::vector<unsigned char> got(size), want;
            // Bytes 0 and 2 of a pixel differ by 14 modulo 256, so a missed swap always shows.
            for (std::size_t i = 0; i < size; ++i)
                got[i] = static_cast<unsigned char>(i * 7 + 1);
            want = got;
            const auto step = static_cast<std::size_t>(n);
            for (std::size_t i = 0; i + step <= size; i += step)
                std::swap(want[i], want[i + 2]);
            swapRedBlue(got.data(), size, n);
            if (got != want)
                throw std::runtime_error("swapRedBlue differs at " + std::to_string(size) +
                                         " bytes of " + std::to_string(n) + "-byte pixels");
        }
}

void checkDecode(const std::string& path, const std::vector<unsigned char>& want) {
    // Zeroed so that datos is null if the decoder fails before setting it, and free accepts null.
    Textura t{};
    const bool same =
        decodeTGA(path.c_str(), &t) == 1 && std::equal(want.begin(), want.end(), t.datos);
    // Freed before the throw, so a mismatch does not leak the buffer.
    std::free(t.datos);
    if (!same) throw std::runtime_error("decodeTGA gives other bytes for " + path);
}

void loadWithCargar(benchmark::State& st, const std::string& path) {
    for (auto _ : st) {
        Textura t{};
        if (cargarTGA(path.c_str(), &t) != 1) {
            // SkipWithError only marks the run; the break is what leaves the loop.
            st.SkipWithError("cargarTGA failed");
            break;
        }
        // Waits until GL has carried out the upload, so its cost falls within this iteration.
        glFinish();
        glDeleteTextures(1, &t.id);
        std::free(t.datos);
    }
}

// The plain read the loader is measured against: the whole file into a ready buffer.
bool readWhole(const std::string& path, std::vector<unsigned char>& file) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened counts as 0 bytes read. The caller sizes the buffer, and only
    // filling it completely is success.
    const std::size_t got = f ? std::fread(file.data(), 1, file.size(), f) : 0;
    if (f) std::fclose(f);
    return got == file.size();
}

void readAndUpload(benchmark::State& st, const std::string& path, int bits) {
    const std::size_t pixels = static_cast<std::size_t>(kSide) * kSide * (bits / 8);
    std::vector<unsigned char> file(18 + pixels);
    // These constant pixels are uploaded in place of the bytes read, so the floor includes no
    // decoding or swapping.
    std::vector<unsigned char> ready(pixels, 128);
    const GLenum format = bits == 24 ? GL_RGB : GL_RGBA;
    for (auto _ : st) {
        if (!readWhole(path, file)) {
            st.SkipWithError("short read");
            break;
        }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Alignment 1 declares rows without padding; GL's default of 4 is put back after the
        // upload. A row here is 6144 or 8192 bytes, a multiple of 4 either way.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), kSide, kSide, 0, format,
                     GL_UNSIGNED_BYTE, ready.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glFinish();
        glDeleteTextures(1, &id);
    }
}

void decodeOnly(benchmark::State& st, const std::string& path) {
    for (auto _ : st) {
        Textura t{};
        if (decodeTGA(path.c_str(), &t) != 1) {
            st.SkipWithError("decodeTGA failed");
            break;
        }
        // Keeps the compiler from treating the decoded buffer as unused.
        benchmark::DoNotOptimize(t.datos);
        std::free(t.datos);
    }
}

void readOnly(benchmark::State& st, const std::string& path, int bits) {
    // Allocated and zeroed before the loop, so neither cost is timed.
    std::vector<unsigned char> file(18 + static_cast<std::size_t>(kSide) * kSide * (bits / 8));
    for (auto _ : st) {
        if (!readWhole(path, file)) {
            st.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(file.data());
    }
}

void swapOnly(benchmark::State& st, int bits) {
    const std::size_t size = static_cast<std::size_t>(kSide) * kSide * (bits / 8);
    // All bytes are equal, so swapping in place leaves the buffer the same for the next iteration.
    std::vector<unsigned char> pixels(size, 7);
    for (auto _ : st) {
        swapRedBlue(pixels.data(), size, bits / 8);
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

int main(int argc, char** argv) try {
    auto opt = takeOptions(&argc, argv, {"dir", "results"},
                           "times cargarTGA on 2048 by 2048 images written into DIR against a "
                           "plain read and upload");
    benchmark::Initialize(&argc, argv);
    const std::string dir = opt["dir"].empty() ? "." : opt["dir"];
    // GLUT gets an argument list of its own holding just the program name, so what is left on the
    // command line does not reach it.
    int gargc = 1;
    char* gargv[] = {argv[0], nullptr};
    glutInit(&gargc, gargv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("loader bench");
    glEnable(GL_TEXTURE_2D);

    checkSwap();
    for (int bits : {32, 24}) {
        const std::string b = std::to_string(bits);
        const std::string path = dir + "/bench_" + b + ".tga";
        // writeImage is an argument, so it has finished and the file exists before checkDecode
        // opens it.
        checkDecode(path, writeImage(path, bits));
        const auto bytes = static_cast<std::int64_t>(kSide) * kSide * (bits / 8) + 18;
        benchmark::RegisterBenchmark(("cargar" + b).c_str(),
                                     [path, bytes](benchmark::State& st) {
                                         loadWithCargar(st, path);
                                         // Set after the loop, when iterations() is the full
                                         // count; the report derives bytes per second from it.
                                         st.SetBytesProcessed(st.iterations() * bytes);
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("plain" + b).c_str(),
                                     [path, bits, bytes](benchmark::State& st) {
                                         readAndUpload(st, path, bits);
                                         st.SetBytesProcessed(st.iterations() * bytes);
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("decode" + b).c_str(),
                                     [path](benchmark::State& st) { decodeOnly(st, path); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("read" + b).c_str(), [path, bits](benchmark::State& st) { readOnly(st, path, bits); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("swap" + b).c_str(),
                                     [bits](benchmark::State& st) { swapOnly(st, bits); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }

    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // glGetString can return null, which must not reach std::string, hence the "?" below.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!opt["results"].empty())
        writeResults(opt["results"], reporter, {{"renderer", renderer ? renderer : "?"}});
    benchmark::Shutdown();
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "bench_loader: %s\n", e.what());
    return 1;
}
