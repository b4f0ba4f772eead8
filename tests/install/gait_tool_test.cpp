// kendo_gait run as a process: its CSV against the poses every generator steps through in process,
// the cycle lengths and the wrap as the gait constants give them, the columns kendo_poser leaves
// empty, and its refusals of bad arguments.
#include "programs.h"
#include "tables.h"
#include "xdrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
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
    const GaitConst* consts;
    bool whole;   // kendo_poser's integer phase: no bob, no arms
    double start; // the program's phase before its first key
};

// Every generator of every program, from their records.
std::vector<Generator> generators() {
    std::vector<Generator> out;
    for (const Program* p : kPrograms) {
        const ProgramGaits& g = *p->gaits;
        const std::pair<const char*, const GaitConst*> all[] = {
            {"walk", g.walk}, {"run", g.run}, {"strike", g.strike}};
        // A null pointer means the program lacks that generator, as kendo_poser lacks run and
        // strike.
        for (const auto& [name, consts] : all)
            if (consts) out.push_back({p->name, name, consts, g.wholePhase, p->start->phase});
    }
    return out;
}

// The rows kendo_gait should print: the generator stepped in process `calls` times from `phase`,
// as the program steps it.
template <class Phase> std::vector<Row> stepped(const GaitConst& g, Phase phase, int calls) {
    // Phase is the type the program itself keeps its phase in, int or float, so that rounding
    // while advancing matches.
    constexpr bool whole = std::is_same_v<Phase, int>;
    std::vector<Row> rows;
    for (int call = 1; call <= calls; ++call) {
        phase = advancePhase(phase, g);
        const GaitPose q = gaitPose(g, phase);
        // Every cell starts as NaN, the mark of an empty cell, so those a whole-phase generator
        // skips below are expected to be empty.
        Row r(kCols, std::nan(""));
        r[kCall] = call;
        // Recorded before wrapPhase, so the row of the wrapping call shows the phase beyond 80,
        // and only the call after it starts from the wrapped value.
        r[kPhase] = phase;
        r[kE] = q.e;
        for (int i = 0; i < 4; ++i) {
            r[kPiernas + i] = q.piernas[i];
            if (whole) continue;
            r[kDer + i] = q.der[i];
            r[kIzq + i] = q.izq[i];
        }
        if (!whole) r[kSvy] = q.svy;
        rows.push_back(r);
        wrapPhase(phase);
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

// From phase 0, from the program's start phase and from a phase between two steps, one cycle and
// one call more: every row is the pose the generator steps through in process, printed to six
// decimals; the phase wraps where the advance carries it past 80.
TEST(GaitTool, PrintsThePosesTheGeneratorStepsThrough) {
    for (const Generator& g : generators()) {
        // The number of calls that takes the phase from 0 past the wrap. One more is asked for
        // below, so that from 0 the last row shows the first step after wrapping.
        const int cycle = wrapCall(g.consts->advance, 0);
        for (double from : {0.0, g.start, 37.5}) {
            // An integer phase cannot start at 37.5; the tool refuses a fraction there, as the
            // last test checks.
            if (g.whole && from != std::floor(from)) continue;
            const std::string what = g.program + " " + g.generator + " from " + number(from);
            const Csv csv = gaitCsv({g.program, g.generator, "--phase", number(from), "--calls",
                                     std::to_string(cycle + 1)});
            const std::vector<Row> want =
                g.whole ? stepped<int>(*g.consts, static_cast<int>(from), cycle + 1)
                        : stepped<float>(*g.consts, static_cast<float>(from), cycle + 1);
            expectRows(csv.rows, want, what);
        }
    }
}

// One cycle by default, whose length --cycle prints, and which ends with the call that wraps.
TEST(GaitTool, OneCycleByDefaultAsLongAsTheAdvanceMakesIt) {
    for (const Generator& g : generators()) {
        const std::string what = g.program + " " + g.generator;
        const size_t cycle = static_cast<size_t>(wrapCall(g.consts->advance, 0));
        const Csv one = gaitCsv({g.program, g.generator});
        // An assertion rather than an expectation, because back() below needs at least one row.
        ASSERT_EQ(one.rows.size(), cycle) << what;
        EXPECT_GT(one.rows.back()[kPhase], 80) << what;
        const Outcome count = gait({g.program, g.generator, "--cycle"});
        EXPECT_EQ(count.status, 0) << what;
        // The whole output is compared: the number, one newline and nothing else.
        EXPECT_EQ(count.out, std::to_string(cycle) + "\n") << what;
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
    // The message need only occur somewhere in stderr, so a case can name just the telling part of
    // it.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The limits are tried from just outside, 80.5 and -1. A fraction such as 2.5 is refused for
    // kendo_poser only: the float programs are started from 37.5 in the first test.
    const Case cases[] = {
        {{"kendo_poser", "run"}, "kendo_poser has no run, only walk"},
        {{"kendo_poser", "strike"}, "kendo_poser has no strike, only walk"},
        {{"kendo_scene", "jump"}, "unknown generator jump"},
        {{"kendo_garden", "walk"}, "unknown program kendo_garden"},
        {{"kendo_scene", "walk", "--speed", "2"}, "unknown option --speed"},
        {{"kendo_scene", "walk", "extra"}, "unexpected argument extra"},
        {{"kendo_scene"}, "expected PROGRAM and GENERATOR"},
        {{}, "expected PROGRAM and GENERATOR"},
        {{"kendo_scene", "walk", "--phase"}, "--phase needs a value"},
        {{"kendo_scene", "walk", "--phase", "ten"}, "--phase needs a number"},
        {{"kendo_scene", "walk", "--phase", "80.5"}, "within 0 to 80"},
        {{"kendo_scene", "walk", "--phase", "-1"}, "within 0 to 80"},
        {{"kendo_poser", "walk", "--phase", "2.5"}, "phase is an integer"},
        {{"kendo_scene", "walk", "--calls", "0"}, "--calls must be"},
        {{"kendo_scene", "walk", "--calls", "1.5"}, "--calls must be"},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args)
            what += " " + a;
        Outcome r = gait(c.args);
        EXPECT_EQ(r.status, 2) << what;
        // Nothing may reach stdout on a refusal, so a reader of the CSV never takes an error text
        // for data; the message and the usage line both go to stderr.
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
        EXPECT_NE(r.err.find("usage: kendo_gait"), std::string::npos) << what;
    }
}

} // namespace
