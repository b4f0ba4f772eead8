// The generators of a float-phase build, driven through the scene state they write.
#include "placed.h"
#include "placed_generators.h"
#include "program.h"
#include "steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Poison for the pose: any slot a generator fails to write stays NaN, and NaN fails both
// EXPECT_NEAR and isfinite.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

void fillPose(float v) {
    SVY = v;
    for (int i = 0; i < 4; ++i)
        piernas[i] = der[i] = izq[i] = v;
}

// SVY, then piernas, der and izq.
std::vector<float> poseState() {
    std::vector<float> v{SVY};
    v.insert(v.end(), piernas, piernas + 4);
    v.insert(v.end(), der, der + 4);
    v.insert(v.end(), izq, izq + 4);
    return v;
}

// Must list the slots in the same order as poseState, because the tests compare the two vectors
// element by element.
std::vector<float> poseOf(const GaitPose& q) {
    std::vector<float> v{q.svy};
    v.insert(v.end(), q.piernas, q.piernas + 4);
    v.insert(v.end(), q.der, q.der + 4);
    v.insert(v.end(), q.izq, q.izq + 4);
    return v;
}

// Expected arm slot: from the row where it lists one, else the generator's held value; the upper
// arm (slot 0) raised by `shift`.
double armSlot(const double* listed, const double* held, int i, double shift) {
    // A row lists only slots 0 and 1 of each arm, so i < 2 has to come first to keep listed[i]
    // inside its two elements.
    const bool inRow = i < 2 && !std::isnan(listed[i]);
    EXPECT_NE(inRow, !std::isnan(held[i])) << "slot " << i << " needs exactly one source";
    return inRow ? listed[i] + (i == 0 ? shift : 0) : held[i];
}

const Generator& generatorNamed(const char* name) {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Generator> all = buildGenerators();
    for (const Generator& g : all)
        if (std::strcmp(g.name, name) == 0) return g;
    throw std::invalid_argument(name);
}

// Calls from `from` until the phase wraps to 0; -1 if it does not within three cycles.
int callsToWrap(const Generator& g, float from) {
    espad_int = from;
    for (int n = 1; n <= 250; ++n) {
        g.step();
        if (espad_int == 0) return n;
    }
    return -1;
}

class Generators : public testing::TestWithParam<Generator> {};

TEST_P(Generators, MatchesTheExpectedPosesToFourDecimals) {
    const Generator& g = GetParam();
    const double derShift = g.motion->gait->derLift - g.rowsOf->derLift;
    const double izqShift = g.motion->gait->izqLift - g.rowsOf->izqLift;
    for (const PoseRow& row : *g.rows) {
        SCOPED_TRACE(testing::Message() << "phase " << row.phase);
        // Starts one step short, so that the single call below lands on the row's phase.
        espad_int = static_cast<float>(row.phase - g.motion->step);
        fillPose(kNaN);
        g.step();
        // The phase wraps but the pose does not: for the walk row at 80.3 the phase reads 0 while
        // the slots hold the pose of 80.3.
        EXPECT_NEAR(espad_int, phaseAfter(row), 1e-5);

        // e and L are not among the scene globals checked here, so they are worked out again from
        // the same constants at the row's phase.
        const GaitPose q = gaitPose(*g.motion->gait, static_cast<float>(row.phase));
        EXPECT_NEAR(q.e, row.e, kTol);
        if (!std::isnan(row.L)) {
            EXPECT_NEAR(q.L, row.L, kTol);
        }

        EXPECT_NEAR(SVY, row.svy, kTol);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(piernas[i], row.piernas[i], kTol) << "piernas[" << i << "]";
            EXPECT_NEAR(der[i], armSlot(row.der, g.der, i, derShift), kTol) << "der[" << i << "]";
            EXPECT_NEAR(izq[i], armSlot(row.izq, g.izq, i, izqShift), kTol) << "izq[" << i << "]";
        }
    }
}

TEST_P(Generators, EveryCallRewritesTheWholePose) {
    const Generator& g = GetParam();
    espad_int = 0;
    // Goes one call past the wrap, so the first call of the next cycle is covered too.
    for (int n = 1; n <= wrapCall(g.motion->step, 0) + 1; ++n) {
        // Refilled before every call, otherwise a value left by the previous call could hide a
        // slot that was skipped.
        fillPose(kNaN);
        g.step();
        for (float v : poseState())
            ASSERT_TRUE(std::isfinite(v)) << "call " << n;
    }
}

// From phase 0, and from the program's start phase, the phase wraps at the call its advance
// carries past 80.
TEST_P(Generators, WrapsAtTheCallItsAdvanceCarriesPast80) {
    const Generator& g = GetParam();
    const double start = kProgram.start->phase;
    // With a step of 1.3, for example, 80 / 1.3 is 61.5: call 61 leaves 79.3 and call 62 reaches
    // 80.6, which wraps.
    EXPECT_EQ(callsToWrap(g, 0), wrapCall(g.motion->step, 0));
    EXPECT_EQ(callsToWrap(g, static_cast<float>(start)), wrapCall(g.motion->step, start));
    EXPECT_EQ(cycleCalls(*g.motion), wrapCall(g.motion->step, 0));
}

TEST_P(Generators, CallAfterTheWrapRepeatsTheFirstCall) {
    const Generator& g = GetParam();
    espad_int = 0;
    g.step();
    const float firstPhase = espad_int;
    const std::vector<float> first = poseState();
    for (int n = 2; n <= wrapCall(g.motion->step, 0); ++n)
        g.step();
    ASSERT_EQ(espad_int, 0);
    g.step();
    EXPECT_EQ(espad_int, firstPhase);
    // Exact equality is fair here, since both calls start from a phase of exactly 0 and do the
    // same float arithmetic.
    EXPECT_EQ(poseState(), first);
}

TEST_P(Generators, PhaseOnEightyIsKeptAndWrapsOnTheNextCall) {
    const Generator& g = GetParam();
    espad_int = static_cast<float>(80 - g.motion->step);
    g.step();
    ASSERT_EQ(espad_int, 80.0f);
    EXPECT_EQ(poseState(), poseOf(gaitPose(*g.motion->gait, 80)));

    g.step();
    EXPECT_EQ(espad_int, 0);
    // The wrapping call still poses the figure at the phase past 80; only the stored phase goes
    // back to 0.
    EXPECT_EQ(poseState(),
              poseOf(gaitPose(*g.motion->gait, static_cast<float>(80 + g.motion->step))));
}

INSTANTIATE_TEST_SUITE_P(, Generators, testing::ValuesIn(buildGenerators()),
                         [](const testing::TestParamInfo<Generator>& p) {
                             return std::string(p.param.name);
                         });

TEST(SharedPhase, RunContinuesWhereTheWalkStopped) {
    const double walk = generatorNamed("espad").motion->step;
    const double run = generatorNamed("espad2").motion->step;
    // The start must leave room for both steps below 80, since a wrap in either call would break
    // the sums expected below.
    espad_int = 68.7f;
    espad();
    ASSERT_NEAR(espad_int, 68.7 + walk, 1e-5);
    espad2();
    EXPECT_NEAR(espad_int, 68.7 + walk + run, 1e-5);
    EXPECT_EQ(poseState(), poseOf(gaitPose(*generatorNamed("espad2").motion->gait, espad_int)));
}

} // namespace
