// The Windows zip as a user gets it: unpacked, its files and the DLLs its programs import; then,
// with --under-wine, each program run under wine in a private Xvfb, keyed like the Linux program
// and drawing the same window pixel for pixel. That exits 77 (skipped) where wine cannot run.
#include "e2e.h"
#include "images.h"
#include "programs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

using namespace e2e;

namespace {

const std::string kWine = "/usr/lib/wine/wine64";
const std::string kWineServer = "/usr/lib/wine/wineserver";
const std::string kName = "orvante-" KENDO_VERSION "-windows-x86_64";
const char* const kPrograms[] = {"kendo_scene", "kendo_plain", "kendo_poser"};

// Every Windows has these in its system folder: the C runtime, the kernel, windows and drawing,
// OpenGL 1.1 and GLU, the multimedia timer.
const std::set<std::string> kSystemDlls = {"advapi32.dll", "gdi32.dll",  "glu32.dll",
                                           "kernel32.dll", "msvcrt.dll", "opengl32.dll",
                                           "user32.dll",   "winmm.dll"};

std::vector<std::string> wineEnv(const fs::path& prefix) {
    return {"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string withoutCr(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

// Text as a Windows program writes it: every line break CR LF.
std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Runs a command to its end; its stdout, or an Error with what it said.
std::string run(const std::string& path, const std::vector<std::string>& args,
                const std::string& dir = "", const std::vector<std::string>& env = {}) {
    xdrive::Program p(path, args, dir, "", env);
    const auto status = p.waitExit(Millis(120000));
    if (status != std::optional<int>(0))
        throw xdrive::Error(path + " failed (" + (status ? std::to_string(*status) : "still ran") +
                            "): " + p.stderrText());
    return p.stdoutText();
}

// What the whole test shares: the zip unpacked, a wine prefix kept in the build folder (made
// once, 0.7 GB, some seconds) and a private X server. The prefix's wine server is stopped at the
// end.
struct Setting {
    Scratch unpacked;
    fs::path folder = unpacked.path / kName;
    fs::path prefix = KENDO_WINE_PREFIX;
    std::unique_ptr<Server> server;
    // The X display for every program of the prefix: its wine server keeps the desktop of the
    // first program it started for all that follow.
    std::vector<std::string> env() const {
        std::vector<std::string> e = wineEnv(prefix);
        e.push_back("DISPLAY=" + server->display());
        return e;
    }
};
Setting* setting = nullptr;

// A prefix made aside and moved into place: one stopped half-way is never taken for made.
void makePrefix(const fs::path& prefix) {
    if (fs::exists(prefix / "system.reg")) return;
    const fs::path aside = prefix.string() + ".new";
    fs::remove_all(aside);
    run(kWine, {"wineboot", "-i"}, "",
        {"DISPLAY=", wineEnv(aside)[0], "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="});
    run(kWineServer, {"-w"}, "", wineEnv(aside));
    fs::remove_all(prefix);
    fs::rename(aside, prefix);
}

// The program's window keyed as a script, picture after picture, under wine and on Linux.
struct Keyed {
    const char* program;
    std::vector<const char*> keys; // one script a picture, each after the one before it
};

const Keyed kKeyed[] = {
    {"kendo_scene", {"", "b b b n n n z z", "z*4 s*3 j*3", "l h h a a"}},
    {"kendo_plain", {"", "w", "n n j j x x"}},
    {"kendo_poser", {"", "h h h y y y y u u w s*3", "space n n m z"}},
};

class UnderWine : public PictureTest, public ::testing::WithParamInterface<Keyed> {};

// freeglut takes a DISPLAY in the environment for a display name on Windows too and warns, on
// standard error, that it names no display; wine hands the X display's variable on to the
// program. A Windows desktop has no DISPLAY, and the warning changes nothing drawn.
bool onlyTheDisplayWarning(const std::string& err) {
    static const std::regex warning(
        "(freeglut \\([^)]*\\): fgPlatformInitialize: CreateDC failed, Screen size info may be "
        "incorrect\nThis is quite likely caused by a bad '-display' parameter\n)?");
    return std::regex_match(withoutCr(err), warning);
}

// Each picture after its keys, the window's title, the exit status after "q" and what the program
// printed. One program at a time: the two windows open in the same place.
struct Ran {
    std::vector<Image> pictures;
    std::string title, out, err;
    std::optional<int> status;
};

Ran keyed(const Keyed& k, ProgramRun&& run) {
    Ran r;
    for (std::size_t i = 0; i < k.keys.size(); ++i)
        r.pictures.push_back(i == 0 ? run.open() : run.press(k.keys[i]));
    r.title = xdrive::windowTitle(run.display(), run.window());
    r.status = run.quit();
    r.out = run.program().stdoutText();
    r.err = run.program().stderrText();
    return r;
}

bool samePictures(const Ran& a, const Ran& b) {
    if (a.pictures.size() != b.pictures.size()) return false;
    for (std::size_t i = 0; i < a.pictures.size(); ++i)
        if (a.pictures[i].differingPixels(b.pictures[i]) != 0) return false;
    return true;
}

// When the X server hands a window its first Expose only after the first frame is drawn, the
// program draws that frame twice, and Mesa draws a later frame of the same calls a few levels
// apart in some pixels (kendo_poser shows it). Either side can meet it, so the pair runs again,
// up to four times in all, until the two agree; a real difference shows in every run.
TEST_P(UnderWine, DrawsTheLinuxWindowPrintsTheBannerAndQuitsOnQ) {
    const Keyed& k = GetParam();
    const Program* p = findProgram(k.program);
    ASSERT_NE(p, nullptr);
    Ran w, l;
    int runs = 0;
    do {
        ++runs;
        w = keyed(k, ProgramRun(*setting->server, kWine, {std::string(k.program) + ".exe"},
                                setting->folder, setting->env()));
        l = keyed(k, ProgramRun(*setting->server, binary(k.program), {}, setting->folder, {}));
    } while (runs < 4 && !samePictures(w, l));
    if (runs > 1) std::cout << "the two programs ran " << runs << " times to agree\n";
    for (std::size_t i = 0; i < k.keys.size(); ++i) {
        SCOPED_TRACE(std::string("after the keys \"") + k.keys[i] + "\"");
        const Image& wine = keep("wine-" + std::to_string(i), w.pictures[i]);
        const Image& native = keep("linux-" + std::to_string(i), l.pictures[i]);
        EXPECT_EQ(wine.width, kWidth);
        EXPECT_EQ(wine.height, kHeight);
        EXPECT_EQ(wine.differingPixels(native), 0) << "pixels differing from the Linux window";
    }
    EXPECT_EQ(w.title, kTitle);
    EXPECT_EQ(w.status, std::optional<int>(0));
    EXPECT_EQ(l.status, std::optional<int>(0));
    EXPECT_EQ(w.out, crlf(bannerText(*p->banner)));
    EXPECT_EQ(l.out, bannerText(*p->banner));
    EXPECT_TRUE(onlyTheDisplayWarning(w.err)) << w.err;
}

INSTANTIATE_TEST_SUITE_P(, UnderWine, ::testing::ValuesIn(kKeyed),
                         [](const auto& p) { return std::string(p.param.program); });

// The lines of the README's section headed `name` and underlined, up to the next heading.
std::vector<std::string> sectionLines(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::vector<std::string> lines, section;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != name || lines[i + 1].find_first_not_of('=') != std::string::npos) continue;
        for (std::size_t j = i + 2; j < lines.size(); ++j) {
            if (j + 1 < lines.size() && !lines[j + 1].empty() &&
                lines[j + 1].find_first_not_of('=') == std::string::npos)
                break;
            section.push_back(lines[j]);
        }
    }
    return section;
}

// kendo_scene's images as they go wrong: one so long that its size needs more than 32 bits (what
// is past the pixels is never read), one cut short, one missing. The Windows program says the same
// and draws the same as the Linux one.
using UnderWineImages = PictureTest;

void copyTheFolder(const Scratch& dir) {
    fs::copy(setting->folder, dir.path);
}

TEST_F(UnderWineImages, LongAndShortImagesAsOnLinux) {
    Scratch dir;
    copyTheFolder(dir);
    fs::resize_file(dir.path / kStageImages[0], std::uintmax_t(3) << 30);
    fs::resize_file(dir.path / kStageImages[2], 100);
    const Keyed k{"kendo_scene", {""}};
    const Ran w = keyed(
        k, ProgramRun(*setting->server, kWine, {"kendo_scene.exe"}, dir.path, setting->env()));
    const Ran l = keyed(k, ProgramRun(*setting->server, binary("kendo_scene"), {}, dir.path, {}));
    EXPECT_EQ(keep("wine", w.pictures[0]).differingPixels(keep("linux", l.pictures[0])), 0);
    EXPECT_EQ(l.out, bannerText(kSceneBanner) + "Error leyendo imagen\n");
    EXPECT_EQ(w.out, crlf(l.out));
}

TEST_F(UnderWineImages, AMissingImageEndsTheProgramAsOnLinux) {
    Scratch dir;
    copyTheFolder(dir);
    fs::remove(dir.path / kStageImages[1]);
    xdrive::Program w(kWine, {"kendo_scene.exe"}, dir.path.string(), setting->server->display(),
                      setting->env());
    xdrive::Program l(binary("kendo_scene"), {}, dir.path.string(), setting->server->display());
    EXPECT_EQ(l.waitExit(kWait), std::optional<int>(1));
    EXPECT_EQ(w.waitExit(kWait), std::optional<int>(1));
    EXPECT_EQ(l.stdoutText(), bannerText(kSceneBanner) + "No se encontro el archivo " +
                                  kStageImages[1] + "\nError cargando textura\n");
    EXPECT_EQ(w.stdoutText(), crlf(l.stdoutText()));
}

TEST(Zip, HoldsTheProgramsTheirTexturesAndAReadme) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(setting->unpacked.path))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{kName}) << "one folder at the top";
    std::set<std::string> files, expected = {"README.txt"};
    for (const auto& e : fs::directory_iterator(setting->folder))
        files.insert(e.path().filename().string());
    for (const char* p : kPrograms)
        expected.insert(std::string(p) + ".exe");
    for (const char* image : kStageImages) {
        expected.insert(image);
        EXPECT_EQ(read(setting->folder / image), read(fs::path(KENDO_BIN_DIR) / image))
            << image << " is not the texture the Linux build writes";
    }
    EXPECT_EQ(files, expected);

    // Each program's keys, from its key map, in Windows's line endings.
    const std::string readme = read(setting->folder / "README.txt");
    EXPECT_EQ(crlf(withoutCr(readme)), readme) << "a line break without CR";
    for (const char* name : kPrograms) {
        const std::vector<std::string> section = sectionLines(withoutCr(readme), name);
        ASSERT_FALSE(section.empty()) << "no section for " << name;
        const KeyMap& keys = *findProgram(name)->keys;
        for (std::size_t i = 0; i < keys.count; ++i) {
            const std::string key = keyName(keys.rows[i].key);
            const auto row = std::find_if(section.begin(), section.end(), [&](const auto& line) {
                std::istringstream words(line);
                std::string first, rest;
                words >> first >> std::ws;
                std::getline(words, rest);
                return line.rfind("  ", 0) == 0 && first == key && rest == keys.rows[i].does;
            });
            EXPECT_NE(row, section.end()) << name << ": no line for the key " << key;
        }
    }
}

// The DLLs each program imports: Windows's own, or in the folder beside it (none are).
TEST(Zip, ProgramsImportOnlyWindowsOwnDlls) {
    for (const char* p : kPrograms) {
        const fs::path exe = setting->folder / (std::string(p) + ".exe");
        std::istringstream dump(run("x86_64-w64-mingw32-objdump", {"-p", exe.string()}));
        std::vector<std::string> dlls;
        for (std::string line; std::getline(dump, line);) {
            const std::string tag = "DLL Name: ";
            const std::size_t at = line.find(tag);
            if (at != std::string::npos) dlls.push_back(line.substr(at + tag.size()));
        }
        std::string list;
        for (const std::string& dll : dlls) {
            list += " " + dll;
            EXPECT_TRUE(kSystemDlls.count(lower(dll)) || fs::exists(setting->folder / dll))
                << p << ".exe imports " << dll << ", which neither Windows nor the zip has";
        }
        EXPECT_GE(dlls.size(), 3u) << p << ".exe: no imports read from objdump";
        std::cout << p << ".exe imports" << list << "\n";
    }
}

// The Windows build of the texture writer writes the same bytes as the Linux one.
TEST(UnderWineTools, TheTextureWriterWritesTheLinuxImages) {
    Scratch out;
    run(kWine, {KENDO_WINDOWS_BIN "/kendo_textures.exe", "."}, out.path.string(), setting->env());
    for (const char* image : kStageImages)
        EXPECT_EQ(read(out.path / image), read(fs::path(KENDO_BIN_DIR) / image)) << image;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool underWine = argc == 2 && std::string(argv[1]) == "--under-wine";
    if (argc > 2 || (argc == 2 && !underWine)) {
        std::cerr << "usage: windows_test [GoogleTest's options] [--under-wine]\n";
        return 2;
    }
    ::testing::GTEST_FLAG(filter) = underWine ? "UnderWine*" : "Zip.*";
    auto skip = [](const std::string& why) {
        std::cout << "windows_test: skipped: " << why << "\n";
        return 77;
    };
    if (underWine) {
#ifndef __x86_64__
        return skip(
            "wine cannot run here: it runs 64-bit x86 Windows programs on x86-64 machines only");
#endif
        if (!fs::exists(kWine))
            return skip("wine cannot run here: no " + kWine + " (package wine64)");
        if (!xdrive::xvfbAvailable()) return skip("Xvfb is not installed (package xvfb)");
    }
    Setting s;
    run(CMAKE_COMMAND, {"-E", "tar", "xf", KENDO_ZIP}, s.unpacked.path.string());
    setting = &s;
    if (!underWine) return RUN_ALL_TESTS();
    try {
        makePrefix(s.prefix);
    } catch (const xdrive::Error& e) {
        return skip(std::string("wine cannot run here: ") + e.what());
    }
    s.server = std::make_unique<Server>();
    const int status = RUN_ALL_TESTS();
    xdrive::Program(kWineServer, {"-k"}, "", "", s.env()).waitExit(Millis(10000));
    return status;
}
