// Keys pressed with modifiers in a real X server, line by line of modifier_keys.tsv: the character
// a GLUT window receives (the xdrive probe, which prints every character it gets), and what
// kendo_plain does with the press: the frame it draws, or none, and the action of its key map.
#include "e2e.h"
#include "keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fstream>
#include <sstream>
#include <thread>

using namespace e2e;

namespace {

struct Line {
    std::string presses; // X key names, see modifier_keys.tsv
    std::optional<unsigned char> character;
};

std::optional<unsigned char> character(const std::string& text) {
    if (text == "-") return std::nullopt;
    if (text == "space") return ' ';
    if (text.size() == 2 && text[0] == '^') return static_cast<unsigned char>(text[1] ^ 0x40);
    if (text.size() != 1) throw xdrive::Error("modifier_keys.tsv: bad character \"" + text + "\"");
    return static_cast<unsigned char>(text[0]);
}

std::vector<Line> table() {
    std::ifstream in(KENDO_KEY_TABLE);
    if (!in) throw xdrive::Error("cannot read " + std::string(KENDO_KEY_TABLE));
    std::vector<Line> lines;
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || text[0] == '#') continue;
        const auto tab = text.find('\t');
        if (tab == std::string::npos) throw xdrive::Error("modifier_keys.tsv: no tab in " + text);
        lines.push_back({text.substr(0, tab), character(text.substr(tab + 1))});
    }
    return lines;
}

// Each press of the line: its keys down in order, then up in the reverse order.
void press(Display* dpy, const std::string& presses) {
    std::istringstream words(presses);
    for (std::string chord; words >> chord;) {
        std::vector<KeyCode> codes;
        std::istringstream names(chord);
        for (std::string name; std::getline(names, name, '+');) {
            const KeySym sym = XStringToKeysym(name.c_str());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
            if (!code) throw xdrive::Error("no key \"" + name + "\" on the server's keyboard");
            codes.push_back(code);
        }
        for (KeyCode c : codes)
            XTestFakeKeyEvent(dpy, c, True, CurrentTime);
        for (auto c = codes.rbegin(); c != codes.rend(); ++c)
            XTestFakeKeyEvent(dpy, *c, False, CurrentTime);
    }
    XSync(dpy, False);
}

std::string shown(const std::optional<unsigned char>& c) {
    return c ? "character " + std::to_string(*c) : "no character";
}

// A magenta square painted over the window's corner: only a new frame takes it away.
const int kMark = 24;
void mark(Display* dpy, xdrive::Window win) {
    XColor colour{}, exact{};
    XAllocNamedColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), "magenta", &colour, &exact);
    GC gc = XCreateGC(dpy, win, 0, nullptr);
    XSetForeground(dpy, gc, colour.pixel);
    XFillRectangle(dpy, win, gc, 0, 0, kMark, kMark);
    XFreeGC(dpy, gc);
    XSync(dpy, False);
}

Image marked(Image img) {
    for (int y = 0; y < kMark; ++y)
        for (int x = 0; x < kMark; ++x) {
            unsigned char* p = &img.pixels[3 * (static_cast<size_t>(y) * img.width + x)];
            p[0] = 255, p[1] = 0, p[2] = 255;
        }
    return img;
}

class Keys : public PictureTest {
  protected:
    void SetUp() override {
        E2E_NEED_XVFB();
        server = std::make_unique<Server>();
    }
    std::unique_ptr<Server> server;
    Scratch dir;
};

// The probe's output from `from` up to the next "key m" line, which ends each line's presses.
std::optional<std::string> upToMark(xdrive::Program& probe, std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string out = probe.stdoutText();
        const auto end = out.find("key m\n", from);
        if (end != std::string::npos) return out.substr(from, end - from);
        std::this_thread::sleep_for(Millis(10));
    }
    return std::nullopt;
}

// The probe prints "key C" for every character C it is given.
TEST_F(Keys, AGlutWindowReceivesTheCharacterOfEachLine) {
    xdrive::Program probe(KENDO_PROBE, {}, dir.path.string(), server->display());
    xdrive::Connection dpy(server->display());
    const auto win = xdrive::findWindow(dpy, "xdrive probe", kWait, &probe);
    ASSERT_TRUE(win) << probe.stderrText();
    xdrive::pointerInto(dpy, *win);
    std::size_t seen = probe.stdoutText().size();
    for (const Line& line : table()) {
        press(dpy, line.presses);
        xdrive::sendKey(dpy, "m");
        const auto got = upToMark(probe, seen);
        ASSERT_TRUE(got) << line.presses << ": the probe did not answer";
        const std::string want =
            line.character ? "key " + std::string(1, *line.character) + "\n" : "";
        EXPECT_EQ(*got, want) << line.presses << ": expected " << shown(line.character);
        seen += got->size() + 6;
    }
}

// After a line, kendo_plain shows: the corner mark still there when it received no character;
// the frame drawn again, the same, for a character outside its key map; and for a key of its map,
// the picture that the plain key gives in a run of its own.
TEST_F(Keys, KendoPlainDoesWithEachLineWhatItsCharacterDoes) {
    const auto lines = table();
    std::vector<Image> plain;
    {
        ProgramRun reference(*server, "kendo_plain", dir);
        reference.open();
        for (const Line& line : lines)
            if (line.character && findKey(kPlainKeys, *line.character))
                plain.push_back(reference.press(keyName(*line.character)));
        ASSERT_EQ(reference.quit(), std::optional<int>(0));
    }
    ProgramRun run(*server, "kendo_plain", dir);
    Image before = run.open();
    std::size_t acted = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        SCOPED_TRACE(line.presses);
        mark(run.display(), run.window());
        press(run.display(), line.presses);
        const Image after = keep("line" + std::to_string(i + 1), run.settle());
        if (!line.character) {
            EXPECT_EQ(after.differingPixels(marked(before)), 0) << "a frame was drawn";
            continue;
        }
        if (!findKey(kPlainKeys, *line.character))
            EXPECT_EQ(after.differingPixels(before), 0) << "not the same frame drawn again";
        else
            EXPECT_EQ(after.differingPixels(plain[acted++]), 0) << "not the plain key's picture";
        before = after;
    }
    EXPECT_EQ(run.quit(), std::optional<int>(0));
}

} // namespace
