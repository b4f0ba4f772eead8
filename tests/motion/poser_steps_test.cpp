// kendo_poser's integer-phase walk, driven through the scene state it writes.
#include "motions.h"
#include "poser.h"
#include "program.h"
#include "steps.h"
#include "tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Row 0 is for der, row 1 for izq. The values are finite because NaN never equals itself, so a NaN
// fill could not show by EXPECT_EQ that a slot was left alone.
const float kArms[2][4] = {{-0.5f, 1.7f, 0.2f, -0.2f}, {0.3f, 0.1f, -0.2f, 0.2f}};

void setArms() {
    for (int i = 0; i < 4; ++i) {
        der[i] = kArms[0][i];
        izq[i] = kArms[1][i];
    }
}

void expectArmsUntouched() {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(der[i], kArms[0][i]) << "der[" << i << "]";
        EXPECT_EQ(izq[i], kArms[1][i]) << "izq[" << i << "]";
    }
}

// Returns a copy, so the legs saved from one call survive the calls after it.
std::vector<float> legs() {
    return std::vector<float>(piernas, piernas + 4);
}

TEST(PoserWalk, MatchesTheExpectedPosesAndLeavesTheArms) {
    for (const PoseRow& row : kPoserWalkRows) {
        SCOPED_TRACE(testing::Message() << "phase " << row.phase);
        espad_int = static_cast<int>(row.phase - kPoserMotions.walk->step);
        for (float& p : piernas)
            p = kNaN;
        setArms();
        espad();
        EXPECT_EQ(espad_int, phaseAfter(row));
        // The eased phase is not read from the scene state, so it is checked through gaitPose at
        // the row's phase.
        EXPECT_NEAR(gaitPose(*kPoserMotions.walk->gait, row.phase).e, row.e, kTol);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(piernas[i], row.piernas[i], kTol) << "piernas[" << i << "]";
        expectArmsUntouched();
    }
}

// Every phase up to 80 is kept, the call past it wraps; every call rewrites all four leg slots.
TEST(PoserWalk, OneCycleFromZeroWrapsOnceAndStartsAgain) {
    const int advance = static_cast<int>(kPoserMotions.walk->step);
    const int cycle = wrapCall(advance, 0);
    EXPECT_EQ(cycleCalls(*kPoserMotions.walk), cycle);
    espad_int = 0;
    setArms();
    std::vector<float> first;
    for (int n = 1; n <= cycle; ++n) {
        for (float& p : piernas)
            p = kNaN;
        espad();
        for (float p : piernas)
            ASSERT_TRUE(std::isfinite(p)) << "call " << n;
        if (n == 1) first = legs();
        // Whole-number phases add up without rounding, so call n must leave exactly n * advance
        // until the last call resets it to 0.
        EXPECT_EQ(espad_int, n == cycle ? 0 : n * advance);
    }
    espad();
    EXPECT_EQ(espad_int, advance);
    EXPECT_EQ(legs(), first);
    // The arms were set once before the loop, so this check spans the full cycle and the call
    // after it.
    expectArmsUntouched();
}

} // namespace
