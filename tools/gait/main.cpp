// kendo_gait: steps one generator of one program as the program does and prints each call's pose
// as CSV, for charts and for checking the motion without a window.
#include "programs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Replays a gait from its constants and writes the poses as CSV. gaitMain reads the arguments,
// lookup finds the constants and the kind of phase, and run does the stepping with an int or a
// float phase to match. A call is advance, pose, wrap, in that order, with the phase carried from
// one call to the next. Bad arguments are thrown as UsageError before any CSV is printed, and main
// turns them into a message and exit status 2.
const char* usage =
    "usage: kendo_gait PROGRAM GENERATOR [--phase P] [--calls N] [--cycle]\n"
    "  PROGRAM    kendo_scene, kendo_plain or kendo_poser\n"
    "  GENERATOR  walk, run or strike (kendo_poser has walk only)\n"
    "  --phase P  the phase before the first call (default 0; an integer for kendo_poser)\n"
    "  --calls N  how many calls (default: one cycle, the calls from phase 0 to the wrap)\n"
    "  --cycle    prints how many calls one cycle takes, and nothing else\n"
    "  Prints one CSV row per call: the phase after the advance and before the wrap, the eased\n"
    "  phase, the bob and the pose records (angles in radians).\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Not derived from UsageError, so main can answer it on stdout with status 0.
struct Help {};

struct Generator {
    const GaitConst* g;
    bool intPhase; // kendo_poser: integer phase, no bob, arms not written
};

Generator lookup(const std::string& program, const std::string& generator) {
    const Program* p = findProgram(program);
    if (!p) throw UsageError("unknown program " + program);
    const ProgramGaits& gaits = *p->gaits;
    const GaitConst* g = generator == "walk"     ? gaits.walk
                         : generator == "run"    ? gaits.run
                         : generator == "strike" ? gaits.strike
                                                 : nullptr;
    // A null here has two causes, a generator this program lacks or a name that is no generator;
    // the checks below tell them apart for the message.
    if (g) return {g, gaits.wholePhase};
    if (generator == "run" || generator == "strike")
        throw UsageError(program + " has no " + generator + ", only walk");
    throw UsageError("unknown generator " + generator);
}

double number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "12x" leaves end on the x and is
    // refused. Empty text needs its own test, because end then already stands on the terminator.
    // isfinite refuses "inf", "nan" and overflow such as "1e400".
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw UsageError(option + " needs a number, not \"" + text + "\"");
    return v;
}

// Names sixteen columns: call, phase, e and SVY, four for piernas and eight for the arms. The rows
// printed by run must keep the same count and order.
void header(bool intPhase) {
    std::printf("call,phase,e,%s", intPhase ? "SVY(none)" : "SVY");
    std::printf(",piernas0,piernas1,piernas2,piernas3");
    for (const char* arm : {"der", "izq"})
        for (int i = 0; i < 4; ++i)
            std::printf(intPhase ? ",%s%d(not written)" : ",%s%d", arm, i);
    std::printf("\n");
}

template <class Phase> void run(const GaitConst& g, Phase phase, int calls) {
    constexpr bool poser = std::is_same_v<Phase, int>;
    header(poser);
    for (int call = 1; call <= calls; ++call) {
        phase = advancePhase(phase, g);
        const GaitPose q = gaitPose(g, phase);
        // The branch is chosen at compile time because the printf format must match the phase's
        // type. The int row ends in a comma, which leaves the SVY cell empty.
        if constexpr (poser)
            std::printf("%d,%d,%.6f,", call, phase, q.e);
        else
            std::printf("%d,%.6f,%.6f,%.6f", call, phase, q.e, q.svy);
        // Wrapping comes after the phase is printed, so the row that ends a cycle shows the value
        // past 80 and not 0. The pose in q is already computed and is unaffected.
        wrapPhase(phase);
        for (float v : q.piernas)
            std::printf(",%.6f", v);
        for (const float* arm : {q.der, q.izq})
            for (int i = 0; i < 4; ++i)
                if constexpr (poser)
                    std::printf(",");
                else
                    std::printf(",%.6f", arm[i]);
        std::printf("\n");
    }
}

int gaitMain(int argc, char** argv) {
    std::string plain[2];
    int plainCount = 0;
    std::string phaseText = "0", callsText;
    bool cycle = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Arguments are taken from left to right, so an error before --help is reported in its
        // place.
        if (a == "--help" || a == "-h") throw Help();
        if (a == "--cycle") {
            cycle = true;
        } else if (a == "--phase" || a == "--calls") {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            (a == "--phase" ? phaseText : callsText) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else if (plainCount < 2) {
            plain[plainCount++] = a;
        } else {
            throw UsageError("unexpected argument " + a);
        }
    }
    if (plainCount < 2) throw UsageError("expected PROGRAM and GENERATOR");
    const Generator gen = lookup(plain[0], plain[1]);

    const double phase = number("--phase", phaseText);
    if (phase < 0 || phase > 80)
        throw UsageError("--phase is the phase before a call, which the programs keep within 0 to "
                         "80 (a call past 80 wraps it to 0), not " +
                         phaseText);
    if (gen.intPhase && phase != std::floor(phase))
        throw UsageError("kendo_poser's phase is an integer, not " + phaseText);

    // The default count also serves --cycle, which returns before the text of --calls is parsed;
    // the phase has been checked by then.
    int calls = cycleCalls(*gen.g, gen.intPhase);
    if (cycle) {
        std::printf("%d\n", calls);
        return 0;
    }
    if (!callsText.empty()) {
        const double n = number("--calls", callsText);
        // The range is tested before the cast, as converting a double that does not fit an int is
        // undefined.
        if (n < 1 || n > 1000000 || n != std::floor(n))
            throw UsageError("--calls must be a whole number from 1 to 1000000");
        calls = static_cast<int>(n);
    }
    if (gen.intPhase)
        run(*gen.g, static_cast<int>(phase), calls);
    else
        run(*gen.g, static_cast<float>(phase), calls);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return gaitMain(argc, argv);
    } catch (const Help&) {
        std::fputs(usage, stdout);
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kendo_gait: %s\n", e.what());
        std::fputs(usage, stderr);
        return 2;
    }
}
