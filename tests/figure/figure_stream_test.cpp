// One program's whole figure through the recording layer: pieces, colours, placement, sword,
// plates, finiteness and repeatability. The program is the one this executable links.
#include "glrec.h"
#include "pieces.h"
#include "program.h"

#include <cmath>
#include <gtest/gtest.h>

namespace figure_test {
namespace {

// A quarter turn in radians. The "arms high" pose adds it to each plate's fold-from angle.
const float kQuarter = 1.5707963f;

// Tests pick entries of kPoses by position: 0 must stay the rest pose for SwordAtRest, and 1 and 2
// must stay different for SamePoseDrawsTheSameFrame. Add new poses at the end.
struct NamedPose {
    const char* name;
    Pose pose;
};

// Rest, walking poses whose slots all differ (a slot read in the wrong place shows), both plates
// at full fold, swings backward, and angles beyond a turn.
const NamedPose kPoses[] = {
    {"rest", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"walking",
     {{0.4f, -0.2f, -0.3f, 0.1f}, {1.2f, 0.9f, 0.3f, -0.2f}, {0.9f, 1.1f, -0.25f, 0.15f}}},
    {"arms high",
     {{-0.5f, -0.9f, 0.7f, 0.2f},
      {float(kPlusXFoldFrom) + kQuarter, 1.6f, 0.1f, 0},
      {float(kMinusXFoldFrom) + kQuarter, 1.4f, -0.1f, 0.2f}}},
    {"arms back",
     {{0.2f, 0.6f, -0.8f, -0.4f}, {-0.7f, -0.3f, 0.2f, 0.1f}, {-1.1f, 0.4f, -0.3f, -0.2f}}},
    {"out of range", {{3.5f, -2, 7, 1}, {-1, 4, -2, 3}, {10, -7, 0.5f, -1}}},
};

// Clears the recording first, so the recorded calls afterwards are those of this one frame.
// Placing at zero keeps a position set by an earlier test out of the vertices' frame.
void drawAt(const Pose& p) {
    glrec::reset();
    setPose(p);
    kBuild.place(0, 0, 0, 0, 0);
    orvante();
}

TEST(WholeFigure, DrawsEveryPieceInOrderWithItsColours) {
    for (const NamedPose& c : kPoses) {
        SCOPED_TRACE(c.name);
        drawAt(c.pose);
        expectFigure(kBuild.figure(c.pose));
    }
}

TEST(WholeFigure, SwordAtRest) {
    const Pose rest = kPoses[0].pose;
    drawAt(rest);
    const Figure want = kBuild.figure(rest);
    // A piece can record several blocks, so its index in the figure is turned into a block index
    // before the recorded blocks are compared.
    const std::size_t at = indexOf(want, Part::Sword, kBuild.style().swordSide);
    const std::size_t first = blocksBefore(want, at);
    Piece sword = restSword(kBuild.style());
    // Paint and colour are copied from the expected figure; what this test adds is the comparison
    // with restSword.
    sword.painted = want[at].painted;
    sword.colour = want[at].colour;
    expectPieces({sword}, first);
}

TEST(WholeFigure, PlatesFoldOnlyInTheProgramThatLiftsThem) {
    const Pose down = {{0, 0, 0, 0}, {0.3f, 0, 0, 0}, {0.3f, 0, 0, 0}};
    const Pose up = {{0, 0, 0, 0}, {2.3f, 0, 0, 0}, {2.3f, 0, 0, 0}};
    // The index found for the lowered pose serves both poses, which relies on the same piece order
    // in each. The block offset is worked out again for each pose.
    const std::size_t plates = indexOf(kBuild.figure(down), Part::ShoulderPlate, 1);
    auto plateCorners = [&](const Pose& p) {
        drawAt(p);
        const Figure f = kBuild.figure(p);
        const std::size_t first = blocksBefore(f, plates);
        const std::vector<glrec::Block> b = glrec::blocks();
        std::vector<double> out;
        for (std::size_t i = first; i < first + 4; ++i)
            for (const glrec::Call& k : b.at(i).inside)
                if (k.op == glrec::Op::Vertex) out.insert(out.end(), k.f, k.f + 3);
        return out;
    };
    const std::vector<double> atRest = plateCorners(down), raised = plateCorners(up);
    // 4 blocks of 4 vertices with 3 coordinates give 48. Without this check two empty lists would
    // pass as equal for a program whose plates stay put.
    ASSERT_EQ(atRest.size(), 48u);
    if (kBuild.style().platesLift)
        EXPECT_NE(atRest, raised);
    else
        EXPECT_EQ(atRest, raised);
}

struct PlaceCase {
    float x, y, z, heading, bob;
    double degrees;
};

TEST(Placement, TranslatesThenTurnsOrNotAtAll) {
    // pi is 3.1416 in the heading: 1.5708 turns by 90 degrees to within 1e-5, where true pi
    // would give 90.0002
    const PlaceCase cases[] = {{0, 0, 0, 0, 0, 0}, {1.5f, 0.25f, -2, 1.5708f, 0.05f, 90}};
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.heading);
        glrec::reset();
        setPose(kPoses[1].pose);
        kBuild.place(c.x, c.y, c.z, c.heading, c.bob);
        orvante();
        // The placement goes back to zero before the checks, because a failed ASSERT leaves the
        // test at once and would otherwise leave the figure displaced.
        kBuild.place(0, 0, 0, 0, 0);
        const std::vector<glrec::Call>& calls = glrec::calls();
        for (glrec::Op op : {glrec::Op::PushMatrix, glrec::Op::PopMatrix, glrec::Op::LoadIdentity,
                             glrec::Op::Scale, glrec::Op::MatrixMode})
            EXPECT_EQ(glrec::count(op), 0u) << glrec::name(op);
        // A program that does not place its figure must record no transform, even for the second
        // case's non-zero arguments.
        if (!kBuild.program->placed) {
            EXPECT_EQ(glrec::count(glrec::Op::Translate), 0u);
            EXPECT_EQ(glrec::count(glrec::Op::Rotate), 0u);
            continue;
        }
        ASSERT_EQ(glrec::count(glrec::Op::Translate), 1u);
        ASSERT_EQ(glrec::count(glrec::Op::Rotate), 1u);
        ASSERT_GE(calls.size(), 2u);
        // Translating before rotating makes the heading turn the figure about its own origin, not
        // swing it round the world's.
        ASSERT_EQ(calls[0].op, glrec::Op::Translate);
        EXPECT_FLOAT_EQ(calls[0].f[0], c.x);
        // The height is summed in double and then narrowed: the second case expects 0.25 + 0.05
        // plus the style's lift.
        EXPECT_FLOAT_EQ(calls[0].f[1], float(double(c.y) + c.bob + kBuild.style().lift));
        EXPECT_FLOAT_EQ(calls[0].f[2], c.z);
        ASSERT_EQ(calls[1].op, glrec::Op::Rotate);
        // The tolerance is smaller than the 0.0002 degrees by which true pi would differ, so it
        // tells the two values apart.
        EXPECT_NEAR(calls[1].f[0], c.degrees, 1e-4);
        EXPECT_EQ(calls[1].f[1], 0);
        EXPECT_EQ(calls[1].f[2], 1);
        EXPECT_EQ(calls[1].f[3], 0);
    }
}

TEST(Stream, FiniteInEveryPose) {
    for (const NamedPose& c : kPoses) {
        SCOPED_TRACE(c.name);
        drawAt(c.pose);
        const std::vector<glrec::Call>& calls = glrec::calls();
        // Counts every non-finite value but keeps only the first call's index, which the failure
        // message uses.
        std::size_t bad = 0, firstBad = 0;
        for (std::size_t i = 0; i < calls.size(); ++i)
            for (double f : calls[i].f)
                if (!std::isfinite(f) && bad++ == 0) firstBad = i;
        EXPECT_EQ(bad, 0u) << "first at call " << firstBad << " ("
                           << glrec::name(calls[firstBad].op) << ")";
        EXPECT_GT(glrec::count(glrec::Op::Normal), 0u);
    }
}

TEST(Stream, SamePoseDrawsTheSameFrame) {
    // The lambda returns the calls by value, so a frame outlives the reset in the next drawAt.
    auto frame = [](const Pose& p) {
        drawAt(p);
        return glrec::calls();
    };
    const std::vector<glrec::Call> first = frame(kPoses[1].pose);
    // A different pose in between exposes state that one frame leaves behind for the next.
    frame(kPoses[2].pose);
    const std::vector<glrec::Call> again = frame(kPoses[1].pose);
    // Equal sizes keep again[i] in range in the loop, which then compares exactly, without
    // tolerance.
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].op, again[i].op) << i;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(first[i].e[j], again[i].e[j]) << i;
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(first[i].f[j], again[i].f[j]) << i;
    }
}

} // namespace
} // namespace figure_test
