// kendo_gait run as a process: its CSV against the poses every motion's press gives in process,
// the cycle lengths and the wrap as the motions' records give them, the motions it lists, the
// columns kendo_poser leaves empty, and its refusals of bad arguments.
#include "programs.h"
#include "tables.h"
#include "xdrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using xdrive::Millis;

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the tool to its end, for at most 20 seconds. One that is still running is killed and
// reported as status -1, which matches neither the 0 nor the 2 the tests expect.
Outcome gait(const std::vector<std::string>& args) {
    xdrive::Program p(KENDO_GAIT, args, "", "");
    auto status = p.waitExit(Millis(20000));
    if (!status) p.kill();
    return {status.value_or(-1), p.stdoutText(), p.stderrText()};
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline yields no last field after a closing separator, so it is added here: "1,," gives
    // "1", "" and "", three cells for two commas. Without it a row ending in empty cells would
    // come out one short.
    if (!text.empty() && text.back() == sep) parts.push_back("");
    return parts;
}

// One CSV row: call, phase, e, SVY, piernas[4], der[4], izq[4]; an empty cell is NaN.
using Row = std::vector<double>;
// Column numbers, the three groups taking four columns each: piernas from 4, der from 8, izq from
// 12, sixteen in all.
enum Col {
    kCall,
    kPhase,
    kE,
    kSvy,
    kPiernas,
    kDer = kPiernas + 4,
    kIzq = kDer + 4,
    kCols = kIzq + 4
};

struct Csv {
    std::vector<std::string> header;
    std::vector<Row> rows;
};

// The first line becomes the header and each later one a row. Widths are not checked here but in
// gaitCsv. A cell that is neither empty nor a number makes stod throw, which fails the running
// test.
Csv parse(const std::string& out) {
    Csv csv;
    std::vector<std::string> lines = split(out, '\n');
    // The output's final newline leaves an empty last piece, which would otherwise be read as a
    // row without cells.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return csv;
    csv.header = split(lines[0], ',');
    for (size_t i = 1; i < lines.size(); ++i) {
        Row row;
        for (const std::string& cell : split(lines[i], ','))
            row.push_back(cell.empty() ? std::nan("") : std::stod(cell));
        csv.rows.push_back(row);
    }
    return csv;
}

// For runs that should succeed. The checks are EXPECTs, so a failure is noted and the caller still
// gets whatever was parsed.
Csv gaitCsv(const std::vector<std::string>& args) {
    Outcome r = gait(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Csv csv = parse(r.out);
    EXPECT_EQ(csv.header.size(), size_t(kCols));
    for (const Row& row : csv.rows)
        EXPECT_EQ(row.size(), size_t(kCols));
    return csv;
}

// Nine significant digits are enough to bring any float back unchanged, so the tool starts from
// the same phase as the in-process steps. Whole values print without a point, 0 as "0", which
// suits the integer phase too.
std::string number(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

struct Generator {
    std::string program, generator;
    Motion motion; // as its key presses it
    bool placed;   // a bob to print; kendo_poser has none
    double start;  // the program's phase before its first key
};

// Every motion of every program, from their records.
std::vector<Generator> generators() {
    std::vector<Generator> out;
    for (const Program* p : kPrograms)
        for (const KeyedMotion& k : motionsOf(*p))
            out.push_back({p->name, k.motion.name, k.motion, p->placed, p->start->phase});
    return out;
}

// The calls of one cycle from its start, as the motion's record makes it (tables.h).
int cycleOf(const Motion& m) {
    return wrapCall(m.step, cycleStart(m), static_cast<int>(m.direction));
}

// The rows kendo_gait should print: the motion pressed in process `calls` times from `phase`.
std::vector<Row> stepped(const Generator& g, double phase, int calls) {
    const bool arms = g.motion.gait->arms != ArmRule::None;
    std::vector<Row> rows;
    FigureState s{};
    s.phase = static_cast<float>(phase);
    for (int call = 1; call <= calls; ++call) {
        s = press(s, g.motion);
        Row r(kCols, std::nan(""));
        r[kCall] = call;
        r[kPhase] = s.posed;
        r[kE] = gaitPose(*g.motion.gait, s.posed).e;
        for (int i = 0; i < 4; ++i) {
            r[kPiernas + i] = s.pose.piernas[i];
            if (!arms) continue;
            r[kDer + i] = s.pose.der[i];
            r[kIzq + i] = s.pose.izq[i];
        }
        if (g.placed) r[kSvy] = s.bob;
        rows.push_back(r);
    }
    return rows;
}

void expectRows(const std::vector<Row>& got, const std::vector<Row>& want,
                const std::string& what) {
    // Ends this function on a mismatch, so the loop below never indexes past the rows received.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        for (int col = 0; col < kCols; ++col) {
            // NaN compares unequal to everything, itself included, so an empty cell needs its own
            // check instead of EXPECT_NEAR.
            if (std::isnan(want[i][col])) {
                EXPECT_TRUE(std::isnan(got[i][col]))
                    << what << ", call " << i + 1 << " column " << col;
                continue;
            }
            // Rounding to six decimals moves a value by up to 5e-7; the little extra allows for
            // the error of the comparison itself.
            EXPECT_NEAR(got[i][col], want[i][col], 5.1e-7)
                << what << ", call " << i + 1 << " column " << col;
        }
}

// From a cycle's start, from the program's start phase and from a phase between two steps, one
// cycle and one press more: every row is the pose the motion's press gives in process, printed
// to six decimals.
TEST(GaitTool, PrintsThePosesTheMotionPressesThrough) {
    for (const Generator& g : generators()) {
        const int cycle = cycleOf(g.motion);
        for (double from : {double(cycleStart(g.motion)), g.start, 37.5}) {
            if (g.motion.wholePhase && from != std::floor(from)) continue;
            const std::string what = g.program + " " + g.generator + " from " + number(from);
            const Csv csv = gaitCsv({g.program, g.generator, "--phase", number(from), "--calls",
                                     std::to_string(cycle + 1)});
            expectRows(csv.rows, stepped(g, from, cycle + 1), what);
        }
    }
}

// One cycle by default, whose length --cycle prints, and which ends with the press that wraps:
// the phase leaves 0 to 80 on it and on no press before.
TEST(GaitTool, OneCycleByDefaultAsLongAsTheStepMakesIt) {
    for (const Generator& g : generators()) {
        const std::string what =
            g.program + " " + g.generator + " (its motion's record, src/motion/motions.h)";
        const size_t cycle = static_cast<size_t>(cycleOf(g.motion));
        const Csv one = gaitCsv({g.program, g.generator});
        ASSERT_EQ(one.rows.size(), cycle) << what;
        for (size_t i = 0; i < cycle; ++i) {
            const double phase = one.rows[i][kPhase];
            EXPECT_EQ(phase < 0 || phase > 80, i + 1 == cycle) << what << ", press " << i + 1;
        }
        const Outcome count = gait({g.program, g.generator, "--cycle"});
        EXPECT_EQ(count.status, 0) << what;
        EXPECT_EQ(count.out, std::to_string(cycle) + "\n") << what;
    }
}

// --list names every motion a key of the program presses, with that key, as the tools that list
// the motions read them (the glTF animations, the Blender check).
TEST(GaitTool, ListsTheMotionsOfTheProgramsKeys) {
    for (const Program* p : kPrograms) {
        std::string want;
        for (const KeyedMotion& k : motionsOf(*p))
            want += std::string(k.motion.name) + " " + keyName(k.key) + "\n";
        const Outcome r = gait({p->name, "--list"});
        EXPECT_EQ(r.status, 0) << p->name;
        EXPECT_EQ(r.out, want) << p->name;
    }
}

TEST(GaitTool, HeaderNamesEveryColumnAndThePoserLeavesArmsAndBobEmpty) {
    Csv scene = gaitCsv({"kendo_scene", "walk", "--calls", "1"});
    EXPECT_EQ(scene.header,
              (std::vector<std::string>{"call", "phase", "e", "SVY", "piernas0", "piernas1",
                                        "piernas2", "piernas3", "der0", "der1", "der2", "der3",
                                        "izq0", "izq1", "izq2", "izq3"}));

    Csv poser = gaitCsv({"kendo_poser", "walk"});
    EXPECT_EQ(poser.header[kSvy], "SVY(none)");
    for (int col = kDer; col < kCols; ++col)
        EXPECT_NE(poser.header[col].find("(not written)"), std::string::npos) << col;
    // For each row, the phase must equal its own floor, and the bob and the eight arm cells must
    // be empty rather than 0, which would read as a real angle.
    for (const Row& row : poser.rows) {
        EXPECT_EQ(row[kPhase], std::floor(row[kPhase]));
        EXPECT_TRUE(std::isnan(row[kSvy]));
        for (int col = kDer; col < kCols; ++col)
            EXPECT_TRUE(std::isnan(row[col])) << col;
    }
}

TEST(GaitTool, RefusesBadArgumentsWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        // kendo_gait then names the motions the program has, as its records list them.
        {{"kendo_poser", "run"}, "kendo_poser has no run, only "},
        {{"kendo_poser", "strike"}, "kendo_poser has no strike, only "},
        {{"kendo_scene", "jump"}, "unknown motion jump; kendo_scene has "},
        {{"kendo_garden", "walk"}, "unknown program kendo_garden"},
        {{"kendo_scene", "walk", "--speed", "2"}, "unknown option --speed"},
        {{"kendo_scene", "walk", "extra"}, "unexpected argument extra"},
        {{"kendo_scene"}, "expected PROGRAM and MOTION"},
        {{}, "expected PROGRAM and MOTION"},
        {{"kendo_scene", "walk", "--list"}, "--list takes a program and nothing else"},
        {{"kendo_scene", "walk", "--phase"}, "--phase needs a value"},
        {{"kendo_scene", "walk", "--phase", "ten"}, "--phase needs a number"},
        {{"kendo_scene", "walk", "--phase", "80.5"}, "within 0 to 80"},
        {{"kendo_scene", "walk", "--phase", "-1"}, "within 0 to 80"},
        {{"kendo_poser", "walk", "--phase", "2.5"}, "kendo_poser's phase is an integer"},
        {{"kendo_scene", "walk", "--calls", "0"}, "--calls must be"},
        {{"kendo_scene", "walk", "--calls", "1.5"}, "--calls must be"},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args)
            what += " " + a;
        Outcome r = gait(c.args);
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
        EXPECT_NE(r.err.find("usage: kendo_gait"), std::string::npos) << what;
    }
}

} // namespace
