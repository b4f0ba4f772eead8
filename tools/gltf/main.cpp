// kendo_gltf: writes one program's swordsman, his motions and his stage as a glTF 2.0 asset.
#include "asset.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// This is a printf format: main fills the %g with kPressesPerSecond, so a literal percent sign
// added here must be doubled.
const char* usage =
    "usage: kendo_gltf PROGRAM [-o FILE.glb|FILE.gltf] [--no-stage]\n"
    "  PROGRAM     kendo_scene, kendo_plain or kendo_poser\n"
    "  -o FILE     where to write: a binary .glb, or a .gltf with its buffer inline\n"
    "              (default PROGRAM.glb in the current folder)\n"
    "  --no-stage  the figure and its motions alone: no stage, no lights, no camera\n"
    "  Writes the figure as a node tree with one animation per motion (walk, run, strike), one\n"
    "  key per key press at %g presses a second from phase 0 over one whole cycle.\n";

// Ends parsing early. An empty message stands for a request for help, not a mistake, and main
// tells the two apart by it.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool endsWith(const std::string& s, const std::string& tail) {
    // The strict comparison demands something before the tail, so a bare ".glb" is not accepted as
    // a file name.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Options {
    const Program* program = nullptr;
    std::string out;
    bool stage = true;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") throw UsageError("");
        if (a == "--no-stage") {
            o.stage = false;
        } else if (a == "-o") {
            if (i + 1 >= argc) throw UsageError("-o needs a file name");
            // Takes the next argument whatever it looks like, even with a leading dash. A repeated
            // -o replaces the earlier name.
            o.out = argv[++i];
            if (!endsWith(o.out, ".glb") && !endsWith(o.out, ".gltf"))
                throw UsageError("the output file must end in .glb or .gltf: " + o.out);
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else if (o.program) {
            throw UsageError("unexpected argument " + a);
        } else if (!(o.program = findProgram(a))) {
            throw UsageError("unknown program " + a);
        }
    }
    if (!o.program) throw UsageError("expected PROGRAM");
    // Has to wait until the loop is over, since PROGRAM may come after the options.
    if (o.out.empty()) o.out = std::string(o.program->name) + ".glb";
    return o;
}

bool write(const std::string& path, const gltf_tool::Document& doc) {
    // Binary mode keeps newline translation on some platforms from altering the bytes of a .glb.
    std::ofstream f(path, std::ios::binary);
    // parse() lets through only the two endings, so everything else here is a .glb.
    if (endsWith(path, ".gltf")) {
        const std::string text = doc.gltf();
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
        const std::vector<std::uint8_t> bytes = doc.glb();
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes what is still buffered, so a failure at that point also shows in the state
    // returned below.
    f.close();
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        o = parse(argc, argv);
    } catch (const UsageError& e) {
        const bool help = std::string(e.what()).empty();
        if (!help) std::fprintf(stderr, "kendo_gltf: %s\n", e.what());
        std::fprintf(help ? stdout : stderr, usage, gltf_tool::kPressesPerSecond);
        // Exit status 0 for help, 2 for a wrong command line; a file that could not be written
        // gives 1 below.
        return help ? 0 : 2;
    }
    if (!write(o.out, gltf_tool::buildAsset(*o.program, o.stage))) {
        std::fprintf(stderr, "kendo_gltf: cannot write %s\n", o.out.c_str());
        return 1;
    }
    return 0;
}
