// The gait machinery on its own: joint curves, sword lift and the relations between generators.
#include "motions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const GaitConst* const kAll[] = {&kWalkGait,     &kRunGait,         &kStrikeGait,
                                 &kPlainRunGait, &kPlainStrikeGait, &kPoserWalkGait};

// Phases every generator can reach: a fine sweep past one cycle, as floats.
std::vector<float> sweep() {
    std::vector<float> v;
    for (int i = 0; i <= 830; ++i)
        v.push_back(static_cast<float>(i * 0.1));
    return v;
}

TEST(GaitCurves, WalkSegmentBoundaries) {
    struct Case {
        float x;
        double bend, swing;
    };
    const Case cases[] = {
        {20, -60, 0},      {21, -57, 1.1}, {40, 0, 22},
        {41, -0.55, 20.9}, {80, -22, -22}, {81, -22.55, -23.1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(bend(kWalkGait, c.x), c.bend, 1e-5) << "bend(" << c.x << ")";
        EXPECT_NEAR(swing(kWalkGait, c.x), c.swing, 1e-5) << "swing(" << c.x << ")";
    }
}

TEST(GaitCurves, SwordLiftTakesTheFallingLineAboveFortyFour) {
    struct Case {
        float e;
        double L;
    };
    const Case cases[] = {{44, 1.8421}, {44.5, 1.9119}, {45, 1.8840}};
    for (const Case& c : cases)
        EXPECT_NEAR(swordLift(c.e), c.L, 5e-5) << "e " << c.e;
}

TEST(GaitPose, SecondLegSwingsOppositeWhileTheEasedPhaseIsInTheCycle) {
    for (const GaitConst* g : kAll) {
        for (float phase : sweep()) {
            const GaitPose q = gaitPose(*g, phase);
            if (q.e > 80) continue;
            ASSERT_NEAR(q.B2, -q.B, 1e-4) << "phase " << phase << ", e " << q.e;
        }
    }
}

// At every phase kendo_plain strikes as kendo_scene does, each upper arm raised by the difference
// of the two strikes' lifts; how fast each strike goes is its own.
TEST(GaitPose, PlainStrikeIsTheSceneStrikeWithItsOwnLifts) {
    const GaitConst &sceneStrike = *kSceneMotions.strike->gait,
                    &plainStrike = *kPlainMotions.strike->gait;
    for (float phase : sweep()) {
        SCOPED_TRACE(testing::Message() << "phase " << phase);
        const GaitPose scene = gaitPose(sceneStrike, phase);
        const GaitPose plain = gaitPose(plainStrike, phase);
        EXPECT_EQ(plain.svy, scene.svy);
        EXPECT_EQ(plain.L, scene.L);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(plain.piernas[i], scene.piernas[i]);
        EXPECT_NEAR(plain.der[0] - scene.der[0], plainStrike.derLift - sceneStrike.derLift, 1e-6);
        EXPECT_NEAR(plain.izq[0] - scene.izq[0], plainStrike.izqLift - sceneStrike.izqLift, 1e-6);
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(plain.der[i], scene.der[i]);
            EXPECT_EQ(plain.izq[i], scene.izq[i]);
        }
    }
}

} // namespace
