// End-to-end support: scratch folders, TGA files, program runs, failure pictures.
#include "e2e.h"
#include "tga_header.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace e2e {
namespace {

using xdrive::Error;

// The zero wait only polls, so a failure message can be built while the program still runs; an
// empty status is worded as such.
std::string describe(xdrive::Program& p) {
    auto status = p.waitExit(Millis(0));
    return (status ? "it exited with status " + std::to_string(*status) : "it still runs") +
           "; its stdout: \"" + p.stdoutText() + "\"; its stderr: \"" + p.stderrText() + "\"";
}

} // namespace

std::string binary(const std::string& name) {
    return (fs::path(KENDO_BIN_DIR) / name).string();
}

Scratch::Scratch() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string rather than a literal.
    std::string name = (fs::temp_directory_path() / "kendo-e2e-XXXXXX").string();
    if (!mkdtemp(name.data())) throw Error("cannot create a scratch folder " + name);
    path = fs::canonical(name);
}

Scratch::~Scratch() {
    // The error_code overload reports failures without throwing, which a destructor must not do
    // during unwinding.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void Scratch::addTextures() const {
    xdrive::Program tool(KENDO_TEXTURES, {path.string()}, "", "");
    auto status = tool.waitExit(kWait);
    // An empty optional also differs from 0, so a tool that outlasts the wait fails here just like
    // one with a non-zero status.
    if (status != std::optional<int>(0))
        throw Error(std::string("the texture tool failed: ") + tool.stderrText());
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream buffers its output, so a write error may show only at the flush; a file that
    // could not be opened fails the same test.
    if (!out.flush()) throw Error("cannot write " + (path / name).string());
}

// pixelBytes is not checked against the size and depth in the header, so a caller can build a file
// whose pixels are too few or too many.
std::string tgaFile(int type, int width, int height, int depth, size_t pixelBytes) {
    const std::vector<unsigned char> head =
        tgaHeader(width, height, depth, 0, static_cast<unsigned char>(type));
    std::string f(head.begin(), head.end());
    // The values start 0, 37, 74, 111, 148, 185, 222, 8 and repeat after 251 bytes, so
    // neighbouring bytes differ and a swapped or shifted channel shows.
    for (size_t i = 0; i < pixelBytes; ++i)
        f.push_back(static_cast<char>(i * 37 % 251));
    return f;
}

Image recordedPicture(const std::string& program, const std::string& keys) {
    Scratch dir;
    const std::string out = (dir.path / "frames.rgb").string();
    xdrive::Program frames(binary("gl11_frames"), {program, keys, out}, "", "");
    if (frames.waitExit(kWait) != std::optional<int>(0))
        throw Error("gl11_frames failed: " + describe(frames));
    std::ifstream in(out, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t bytes = 3ul * kWidth * kHeight;
    // The file is raw frames back to back, 3 bytes a pixel: it must hold at least one and no
    // partial frame, or the tail taken below would straddle two.
    if (all.size() < bytes || all.size() % bytes != 0)
        throw Error("gl11_frames wrote " + std::to_string(all.size()) + " bytes");
    Image img;
    img.width = kWidth;
    img.height = kHeight;
    img.pixels.assign(all.end() - static_cast<long>(bytes), all.end());
    return img;
}

ProgramRun::ProgramRun(const Server& server, const std::string& name, const Scratch& dir)
    : ProgramRun(server, binary(name), {}, dir.path, {}) {}

// Members are initialised in the order the class declares them: the program starts first, then the
// connection opens, and destruction runs the other way round.
ProgramRun::ProgramRun(const Server& server, const std::string& path,
                       const std::vector<std::string>& args, const fs::path& dir,
                       const std::vector<std::string>& env)
    : program_(path, args, dir.string(), server.display(), env), dpy_(server.display()) {}

Image ProgramRun::open() {
    auto found = xdrive::findWindow(dpy_, kTitle, kWait, &program_);
    if (!found)
        throw Error("no window titled \"" + std::string(kTitle) + "\": " + describe(program_));
    // press and settle work on this window, so open has to come before them; until then win_ is 0.
    win_ = *found;
    xdrive::pointerInto(dpy_, win_);
    return settle();
}

Image ProgramRun::press(const std::string& keys) {
    xdrive::sendKeys(dpy_, keys);
    return settle();
}

// The program handles a burst of keys one frame at a time; it is done when it uses no CPU and
// the window shows the same picture in captures taken some time apart.
Image ProgramRun::settle() {
    try {
        return xdrive::captureSettled(dpy_, win_, program_, kWait);
    } catch (const Error& e) {
        // The program's status and output are added, so a crash can be told from a picture that
        // never settles.
        throw Error(std::string(e.what()) + ": " + describe(program_));
    }
}

std::optional<int> ProgramRun::quit() {
    xdrive::sendKey(dpy_, "q");
    return program_.waitExit(kWait);
}

long litPixels(const Image& img) {
    long count = 0;
    // The brightest channel decides: (25, 0, 0) counts, (24, 24, 24) does not.
    for (size_t i = 0; i < img.pixels.size(); i += 3)
        if (std::max({img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]}) > 24) ++count;
    return count;
}

Image PictureTest::keep(const std::string& label, const Image& img) {
    for (auto& k : kept_)
        if (k.first == label) return k.second = img;
    // Adding a label can reallocate the vector, so a reference obtained from kept() must not be
    // used after it.
    kept_.emplace_back(label, img);
    return img;
}

const Image& PictureTest::kept(const std::string& label) const {
    for (const auto& k : kept_)
        if (k.first == label) return k.second;
    throw Error("no picture kept as \"" + label + "\"");
}

void PictureTest::play(ProgramRun& run, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("keys \"") + s.keys + "\", picture " + s.label);
        // The new picture is stored before the reference is looked up, so a step whose label
        // equals its reference compares the picture with itself. Any other reference must have
        // been kept earlier, by the test or a previous step, or kept() throws.
        Image img = keep(s.label, run.press(s.keys));
        const Image& ref = kept(s.reference);
        // The checks are EXPECT ones, so a failed step does not stop the later ones and their
        // pictures are kept too.
        switch (s.expect) {
        case Expect::Differs:
            EXPECT_GT(img.differingPixels(ref), 0) << "the same picture as " << s.reference;
            break;
        case Expect::Same:
            EXPECT_EQ(img.differingPixels(ref), 0) << "pixels differing from " << s.reference;
            break;
        case Expect::Brighter:
            EXPECT_GT(img.meanBrightness(), ref.meanBrightness())
                << "not brighter than " << s.reference;
            break;
        }
    }
}

void PictureTest::TearDown() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(info->test_suite_name()) + "." + info->name() + "-";
    // Names of parameterised tests contain slashes, which would otherwise be taken as folders in
    // the file name.
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    const fs::path folder(E2E_SHOT_DIR);
    std::error_code ignored;
    // Pictures of an earlier failing run of this test would mislead once it passes.
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry, ignored);
    // Only the variable's presence counts, whatever its value; stale files are already gone by
    // now, so a passing test leaves none.
    if (!HasFailure() && !std::getenv("KENDO_E2E_KEEP")) return;
    for (const auto& [label, img] : kept_) {
        fs::path file = folder / (prefix + label + ".png");
        img.savePng(file.string());
        std::cerr << "picture \"" << label << "\" saved to " << file.string() << "\n";
    }
}

} // namespace e2e
