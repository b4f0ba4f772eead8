// kendo_gait: presses one motion of one program as the program's key does and prints each
// press's pose as CSV, for charts and for checking the motion without a window.
#include "programs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Steps a figure through the presses of one motion and prints the state after each as a CSV row.
// gaitMain sorts the arguments into names and options, resolves the program and the motion, checks
// the phase and the count, and hands them to run, which feeds each press the state the one before
// returned. Bad input and the help option leave as exceptions, which main turns into the usage
// text and an exit status. The usage is assembled from the programs' own motion lists.
const char* usageHead =
    "usage: kendo_gait PROGRAM MOTION [--phase P] [--calls N] [--cycle] | kendo_gait PROGRAM "
    "--list\n"
    "  PROGRAM    kendo_scene, kendo_plain or kendo_poser\n"
    "  MOTION     one of the program's motions:\n";
const char* usageTail =
    "  --phase P  the phase before the first press (default: where a cycle starts, 0, or 80\n"
    "             for a motion that goes backward; a whole number for kendo_poser)\n"
    "  --calls N  how many presses (default: one cycle, up to the press that wraps the phase)\n"
    "  --cycle    prints how many presses one cycle takes, and nothing else\n"
    "  --list     prints the program's motions, a line each: its name and its key\n"
    "  Prints one CSV row per press: the phase after the step and before the wrap, the eased\n"
    "  phase, the bob and the pose records (angles in radians).\n";

std::string names(const std::vector<KeyedMotion>& all, const char* last) {
    std::string s;
    // The first name is tested before the last, so a lone name gets no separator; three names with
    // " and " read "a, b and c".
    for (std::size_t i = 0; i < all.size(); ++i)
        s += (i == 0 ? "" : i + 1 == all.size() ? last : ", ") + std::string(all[i].motion.name);
    return s;
}

std::string usage() {
    std::string s = usageHead;
    for (const Program* p : kPrograms)
        s += "             " + std::string(p->name) + ": " + names(motionsOf(*p), " and ") + "\n";
    return s + usageTail;
}

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown to leave the argument loop at once. It is kept apart from UsageError because main answers
// it on stdout with status 0.
struct Help {};

struct Chosen {
    const Program* program;
    // A copy, because the list that lookup searches is a local of that function.
    KeyedMotion m;
};

const Program& programNamed(const std::string& name) {
    const Program* p = findProgram(name);
    if (!p) throw UsageError("unknown program " + name);
    return *p;
}

Chosen lookup(const std::string& program, const std::string& motion) {
    const Program& p = programNamed(program);
    const std::vector<KeyedMotion> all = motionsOf(p);
    if (const KeyedMotion* m = findMotion(all, motion)) return {&p, *m};
    // The motion is not this program's. If another program has it the message says so; a name that
    // none has falls through to the last throw.
    for (const Program* other : kPrograms)
        if (findMotion(motionsOf(*other), motion))
            throw UsageError(program + " has no " + motion + ", only " + names(all, " and "));
    throw UsageError("unknown motion " + motion + "; " + program + " has " + names(all, " and "));
}

double number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so end has to reach the terminator: "12x"
    // leaves it on the x and is refused. Empty text passes that test and needs its own, and
    // isfinite turns away "inf" and "nan", which strtod reads.
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw UsageError(option + " needs a number, not \"" + text + "\"");
    return v;
}

// The columns a program has not: no bob where the figure is not placed, no arms where the
// generator writes none.
struct Columns {
    bool whole, bob, arms;
};

void header(const Columns& c) {
    // The header has the same 16 names in the same places for every program; a column that is not
    // there is marked in its name and left empty in the rows.
    std::printf("call,phase,e,%s", c.bob ? "SVY" : "SVY(none)");
    std::printf(",piernas0,piernas1,piernas2,piernas3");
    for (const char* arm : {"der", "izq"})
        for (int i = 0; i < 4; ++i)
            std::printf(c.arms ? ",%s%d" : ",%s%d(not written)", arm, i);
    std::printf("\n");
}

void run(const Motion& m, const Columns& c, float phase, int calls) {
    header(c);
    FigureState s{};
    s.phase = phase;
    for (int call = 1; call <= calls; ++call) {
        // The returned state is the next press's input, so the phase carries on from row to row.
        // The first row is thus the figure after one press, not at the starting phase.
        s = press(s, m);
        // Taken at posed, the phase the row prints, and used for the eased value alone; the bob
        // and the pose records come from the state.
        const GaitPose q = gaitPose(*m.gait, s.posed);
        if (c.whole)
            std::printf("%d,%d,%.6f,", call, static_cast<int>(s.posed), q.e);
        else
            std::printf("%d,%.6f,%.6f,", call, s.posed, q.e);
        // The cells before this one end in a comma and those after it begin with one, so printing
        // nothing leaves an empty cell and the columns stay aligned.
        if (c.bob) std::printf("%.6f", s.bob);
        for (float v : s.pose.piernas)
            std::printf(",%.6f", v);
        for (const float* arm : {s.pose.der, s.pose.izq})
            for (int i = 0; i < 4; ++i)
                if (c.arms)
                    std::printf(",%.6f", arm[i]);
                else
                    std::printf(",");
        std::printf("\n");
    }
}

int gaitMain(int argc, char** argv) {
    std::string plain[2];
    int plainCount = 0;
    std::string phaseText, callsText;
    bool cycle = false, list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") throw Help();
        if (a == "--cycle") {
            cycle = true;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--phase" || a == "--calls") {
            // The next argument is taken whatever it looks like, so --phase -5 gets to the range
            // check and is not reported as an unknown option. A repeated option keeps its last
            // value.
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
    // Handled before the count of names is checked below, as a list needs the program alone.
    if (list) {
        if (plainCount != 1 || cycle || !phaseText.empty() || !callsText.empty())
            throw UsageError("--list takes a program and nothing else");
        for (const KeyedMotion& m : motionsOf(programNamed(plain[0])))
            std::printf("%s %s\n", m.motion.name, keyName(m.key).c_str());
        return 0;
    }
    if (plainCount < 2) throw UsageError("expected PROGRAM and MOTION");
    const Chosen chosen = lookup(plain[0], plain[1]);
    const Motion& m = chosen.m.motion;

    const double phase = phaseText.empty() ? cycleStart(m) : number("--phase", phaseText);
    if (phase < 0 || phase > 80)
        throw UsageError("--phase is the phase before a press, which the programs keep within 0 "
                         "to 80 (a step out of it wraps it), not " +
                         phaseText);
    // Comparing with the floor finds a fraction: 12.5 against 12 is refused, 12.0 passes.
    if (m.wholePhase && phase != std::floor(phase))
        throw UsageError(std::string(chosen.program->name) + "'s phase is an integer, not " +
                         phaseText);

    int calls = cycleCalls(m);
    if (cycle) {
        std::printf("%d\n", calls);
        return 0;
    }
    if (!callsText.empty()) {
        const double n = number("--calls", callsText);
        // The range and the fraction are checked on the double, so the cast to int below is exact.
        if (n < 1 || n > 1000000 || n != std::floor(n))
            throw UsageError("--calls must be a whole number from 1 to 1000000");
        calls = static_cast<int>(n);
    }
    const Columns columns = {m.wholePhase, chosen.program->placed, m.gait->arms != ArmRule::None};
    run(m, columns, static_cast<float>(phase), calls);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return gaitMain(argc, argv);
    } catch (const Help&) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kendo_gait: %s\n", e.what());
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
}
