// kendo_gait run as a process: its CSV against the reference poses of every generator, the cycle
// lengths and the wrap, the columns kendo_poser leaves empty, and its refusals of bad arguments.
#include "gait.h"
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
    if (!text.empty() && text.back() == sep) parts.push_back("");
    return parts;
}

// One CSV row: call, phase, e, SVY, piernas[4], der[4], izq[4]; an empty cell is NaN.
using Row = std::vector<double>;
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

Csv parse(const std::string& out) {
    Csv csv;
    std::vector<std::string> lines = split(out, '\n');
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

Csv gaitCsv(const std::vector<std::string>& args) {
    Outcome r = gait(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Csv csv = parse(r.out);
    EXPECT_EQ(csv.header.size(), size_t(kCols));
    for (const Row& row : csv.rows)
        EXPECT_EQ(row.size(), size_t(kCols));
    return csv;
}

std::string number(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

void expectCell(const Row& row, int col, double want, const std::string& what) {
    if (std::isnan(want)) return;
    EXPECT_NEAR(row[col], want, kTol) << what;
}

struct Generator {
    std::string program, generator;
    const GaitConst* consts; // the program's own, for the phase one call before a reference pose
    const std::vector<PoseRow>* rows;
};

const Generator kGenerators[] = {
    {"kendo_scene", "walk", kSceneGaits.walk, &kWalkRows},
    {"kendo_scene", "run", kSceneGaits.run, &kRunRows},
    {"kendo_scene", "strike", kSceneGaits.strike, &kStrikeRows},
    {"kendo_plain", "walk", kPlainGaits.walk, &kWalkRows},
    {"kendo_plain", "run", kPlainGaits.run, &kPlainRunRows},
    {"kendo_poser", "walk", kPoserGaits.walk, &kPoserWalkRows},
};

TEST(GaitTool, EveryReferencePoseIsOneCallFromThePhaseBeforeIt) {
    for (const Generator& g : kGenerators)
        for (const PoseRow& want : *g.rows) {
            const std::string what =
                g.program + " " + g.generator + " at phase " + number(want.phase);
            Csv csv = gaitCsv({g.program, g.generator, "--phase",
                               number(want.phase - g.consts->advance), "--calls", "1"});
            ASSERT_EQ(csv.rows.size(), 1u) << what;
            const Row& row = csv.rows[0];
            expectCell(row, kPhase, want.phase, what + ": phase");
            expectCell(row, kE, want.e, what + ": e");
            expectCell(row, kSvy, want.svy, what + ": SVY");
            for (int i = 0; i < 4; ++i)
                expectCell(row, kPiernas + i, want.piernas[i], what + ": piernas");
            for (int i = 0; i < 2; ++i) {
                expectCell(row, kDer + i, want.der[i], what + ": der");
                expectCell(row, kIzq + i, want.izq[i], what + ": izq");
            }
        }
}

// The default is one cycle from phase 0; the call after it starts the cycle again from 0 + the
// advance, and from the start phase 40 the first wrap comes halfway through.
TEST(GaitTool, CycleLengthsAndTheWrap) {
    struct Case {
        std::string program, generator;
        size_t cycle, firstWrapFrom40;
    };
    const Case cases[] = {
        {"kendo_scene", "walk", 62, 31},   {"kendo_scene", "run", 37, 19},
        {"kendo_scene", "strike", 27, 14}, {"kendo_plain", "run", 37, 19},
        {"kendo_plain", "strike", 27, 14}, {"kendo_poser", "walk", 81, 41},
    };
    for (const Case& c : cases) {
        const std::string what = c.program + " " + c.generator;
        Csv one = gaitCsv({c.program, c.generator});
        ASSERT_EQ(one.rows.size(), c.cycle) << what;
        EXPECT_GT(one.rows.back()[kPhase], 80) << what;
        EXPECT_LE(one.rows[c.cycle - 2][kPhase], 80) << what;

        Csv more = gaitCsv({c.program, c.generator, "--calls", std::to_string(c.cycle + 1)});
        ASSERT_EQ(more.rows.size(), c.cycle + 1) << what;
        for (int col = kPhase; col < kCols; ++col) {
            if (std::isnan(more.rows[0][col])) continue;
            EXPECT_EQ(more.rows.back()[col], more.rows[0][col]) << what << " column " << col;
        }

        Csv from40 = gaitCsv({c.program, c.generator, "--phase", "40", "--calls", "60"});
        size_t wrap = 0;
        while (wrap < from40.rows.size() && from40.rows[wrap][kPhase] <= 80)
            ++wrap;
        EXPECT_EQ(wrap + 1, c.firstWrapFrom40) << what;
        ASSERT_LT(wrap + 1, from40.rows.size()) << what;
        EXPECT_EQ(from40.rows[wrap + 1][kPhase], one.rows[0][kPhase]) << what;
    }
}

// kendo_plain walks as kendo_scene does and strikes with both upper arms 0.1 higher.
TEST(GaitTool, KendoPlainAgainstKendoScene) {
    Csv sceneWalk = gaitCsv({"kendo_scene", "walk"}), plainWalk = gaitCsv({"kendo_plain", "walk"});
    EXPECT_EQ(sceneWalk.rows, plainWalk.rows);

    Csv scene = gaitCsv({"kendo_scene", "strike"}), plain = gaitCsv({"kendo_plain", "strike"});
    ASSERT_EQ(scene.rows.size(), plain.rows.size());
    for (size_t i = 0; i < scene.rows.size(); ++i)
        for (int col = kPhase; col < kCols; ++col) {
            const bool upperArm = col == kDer || col == kIzq;
            EXPECT_NEAR(plain.rows[i][col], scene.rows[i][col] + (upperArm ? 0.1 : 0), 2e-6)
                << "call " << i + 1 << " column " << col;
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
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
        EXPECT_NE(r.err.find("usage: kendo_gait"), std::string::npos) << what;
    }
}

} // namespace
