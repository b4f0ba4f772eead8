// kendo_gltf: writes one program's swordsman, his motions and his stage as a glTF 2.0 asset.
#include "asset.h"
#include "whole_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// This is a printf format: its one %g takes kPressesPerSecond, and a literal percent sign added
// here would have to be doubled.
const char* usage =
    "usage: kendo_gltf PROGRAM [-o FILE.glb|FILE.gltf] [--no-stage] [--skin] [--height H]\n"
    "                  [--floor] [--in-place] [--keys SCRIPT]\n"
    "  PROGRAM     kendo_scene, kendo_plain or kendo_poser\n"
    "  -o FILE     where to write: a binary .glb, or a .gltf with its buffer inline\n"
    "              (default PROGRAM.glb in the current folder)\n"
    "  --no-stage  the figure and its motions alone: no stage, no lights, no camera\n"
    "  --skin      the figure as one skinned mesh on a skeleton of joints, for game engines\n"
    "  --height H  scaled so that the figure standing in his first pose is H metres tall\n"
    "  --floor     the floor he walks on at y = 0\n"
    "  --in-place  the animations leave out the root's travel over the ground (in their extras)\n"
    "  --keys S    the figure, his place and the camera as the program shows them after the\n"
    "              key script S (\"h h y*4 u\", the programs' key names, space for the space bar)\n"
    "  Writes the figure with one animation per motion (walk, run, strike, ...), one key per\n"
    "  key press at %g presses a second over one whole cycle from its start.\n";

// An empty message stands for a request for help, which main prints to stdout as a success.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool endsWith(const std::string& s, const std::string& tail) {
    // The string must be longer than the tail, so ".glb" alone is no file name with that ending.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Options {
    // Null only while parsing: parse either sets it or throws.
    const Program* program = nullptr;
    std::string out;
    gltf_tool::AssetOptions asset;
};

double positive(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it can't use, so "1.8m" gives used = 3 of 4 and is
    // refused. Empty text has used equal to its size, 0, but is caught by v <= 0; "inf" and "nan"
    // are caught by isfinite.
    if (used != text.size() || !std::isfinite(v) || v <= 0)
        throw UsageError(option + " needs a positive number of metres, not " + text);
    return v;
}

// Goes through the arguments once, in any order of options and program, and throws UsageError at
// the first one that doesn't fit.
Options parse(int argc, char** argv) {
    Options o;
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") throw UsageError("");
        const bool option = !a.empty() && a[0] == '-';
        // Only words in option position are recorded. A value is consumed by value() and never
        // gets here, so it may equal an option already given.
        if (option && !seen.insert(a).second) throw UsageError(a + " is given twice");
        // Moves i on to the next argument, whatever it looks like: after --keys, even "--skin" is
        // taken as the script.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            return argv[++i];
        };
        if (a == "--no-stage") {
            o.asset.stage = false;
        } else if (a == "--skin") {
            o.asset.skin = true;
        } else if (a == "--floor") {
            o.asset.floor = true;
        } else if (a == "--in-place") {
            o.asset.inPlace = true;
        } else if (a == "--height") {
            o.asset.height = positive(a, value());
        } else if (a == "--keys") {
            o.asset.keys = value();
        } else if (a == "-o") {
            o.out = value();
            if (!endsWith(o.out, ".glb") && !endsWith(o.out, ".gltf"))
                throw UsageError("the output file must end in .glb or .gltf: " + o.out);
        } else if (option) {
            throw UsageError("unknown option " + a);
        } else if (o.program) {
            throw UsageError("unexpected argument " + a);
        } else if (!(o.program = findProgram(a))) {
            throw UsageError("unknown program " + a);
        }
    }
    if (!o.program) throw UsageError("expected PROGRAM");
    // Waits until the loop is done, since the program may come after the options.
    if (o.out.empty()) o.out = std::string(o.program->name) + ".glb";
    return o;
}

} // namespace

// Exit codes: 0 for an asset written or help printed, 1 when output can't be written, 2 for a
// wrong command line or key script.
int main(int argc, char** argv) {
    Options o;
    try {
        o = parse(argc, argv);
    } catch (const UsageError& e) {
        const bool help = std::string(e.what()).empty();
        if (!help) std::fprintf(stderr, "kendo_gltf: %s\n", e.what());
        std::fprintf(help ? stdout : stderr, usage, gltf_tool::kPressesPerSecond);
        // Output is buffered, so a full disk may show only at the flush; without it, help would
        // report success for text that was never written.
        if (help && !files::flushStdout()) {
            std::fprintf(stderr, "kendo_gltf: %s\n",
                         files::cannotWrite("the usage", errno).c_str());
            return 1;
        }
        return help ? 0 : 2;
    }
    // A placeholder declared outside the try block, so that the document built there is still in
    // scope for writing.
    gltf_tool::Document doc("");
    try {
        doc = gltf_tool::buildAsset(*o.program, o.asset);
    } catch (const std::invalid_argument& e) { // a key script with a name that is no key
        std::fprintf(stderr, "kendo_gltf: %s\n", e.what());
        std::fprintf(stderr, usage, gltf_tool::kPressesPerSecond);
        return 2;
    }
    try {
        // parse let only two endings through and the default name ends in .glb, so anything else
        // here is .glb.
        if (endsWith(o.out, ".gltf"))
            files::write(o.out, doc.gltf());
        else
            files::write(o.out, doc.glb());
    } catch (const files::Error& e) {
        std::fprintf(stderr, "kendo_gltf: %s\n", e.what());
        return 1;
    }
    return 0;
}
