// A motion's press on its own, as plain values: the move, the step in either direction and its
// wrap, the pose, the bounds rule after the frame, and the whole-number phase. What the
// programs' keys do with it is the key tests' and the recorded frames'.
#include "bounds.h"
#include "motions.h"
#include "tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// kendo_scene's walk, as a motion that walks backwards would be made from it.
Motion backward() {
    Motion m = kSceneWalk;
    m.name = "back";
    m.direction = Direction::Backward;
    return m;
}

FigureState at(float phase, float heading = 0) {
    FigureState s{};
    s.phase = phase;
    s.heading = heading;
    return s;
}

void expectPose(const FigureState& s, const GaitConst& g) {
    const GaitPose q = gaitPose(g, s.posed);
    EXPECT_EQ(s.bob, q.svy);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.pose.piernas[i], q.piernas[i]) << i;
        EXPECT_EQ(s.pose.der[i], q.der[i]) << i;
        EXPECT_EQ(s.pose.izq[i], q.izq[i]) << i;
    }
}

// Forward and backward a press steps the phase, poses the figure at the phase it reached and
// moves him along (or against) his heading; the press that carries the phase out of 0 to 80
// starts the cycle again at the other end, and the press after it repeats the cycle's first.
TEST(Press, EitherDirectionStepsPosesAndWrapsAtTheOtherEnd) {
    for (const Motion& m : {kSceneWalk, backward()}) {
        SCOPED_TRACE(m.name);
        const int dir = static_cast<int>(m.direction);
        const int cycle = wrapCall(m.step, cycleStart(m), dir);
        ASSERT_EQ(cycleCalls(m), cycle);
        FigureState s = at(cycleStart(m), static_cast<float>(M_PI / 2));
        FigureState first;
        for (int n = 1; n <= cycle; ++n) {
            const FigureState before = s;
            s = press(s, m);
            EXPECT_NEAR(s.posed, before.phase + dir * m.step, 1e-5) << "press " << n;
            EXPECT_NEAR(s.x - before.x, dir * m.distance, 1e-6) << "press " << n;
            EXPECT_NEAR(s.z, 0, 1e-6);
            expectPose(s, *m.gait);
            EXPECT_EQ(s.phase, n == cycle ? cycleStart(m) : s.posed) << "press " << n;
            if (n == 1) first = s;
        }
        s = press(s, m);
        EXPECT_EQ(s.posed, first.posed);
        EXPECT_EQ(s.pose.piernas[0], first.pose.piernas[0]);
    }
    EXPECT_EQ(cycleStart(backward()), 80);
}

// The wrap is the same rule both ways: out past an end, in at the other; an end itself is kept.
TEST(Press, TheEndsOfTheCycleAreKeptAndOnlyLeavingThemWraps) {
    const struct {
        float phase, after;
    } cases[] = {{80, 80}, {0, 0}, {80.1f, 0}, {-0.1f, 80}, {40, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(wrapped(c.phase), c.after) << c.phase;
    Motion m = backward();
    m.step = 1.25; // lands on 0 exactly
    FigureState s = press(at(2.5f), m);
    s = press(s, m);
    EXPECT_EQ(s.phase, 0);
    s = press(s, m);
    EXPECT_EQ(s.phase, 80);
    EXPECT_LT(s.posed, 0);
    EXPECT_TRUE(std::isfinite(s.pose.piernas[0]));
}

// The frame shows the press; once it is drawn, a press that left the motion's bounds is taken
// back to where the figure stood (the pose and phase keep their step), and one without bounds
// is kept wherever it went.
TEST(Press, SettleTakesBackOnlyAPressThatLeftTheBounds) {
    const Motion& walk = kSceneWalk;
    FigureState edge = at(40);
    edge.z = static_cast<float>(6.3 - walk.distance / 2);
    const FigureState shown = press(edge, walk);
    ASSERT_EQ(invalido(shown.x, shown.z), 1);
    const FigureState kept = settle(shown, edge, walk);
    EXPECT_EQ(kept.z, edge.z);
    EXPECT_EQ(kept.phase, shown.phase);
    EXPECT_EQ(kept.pose.piernas[0], shown.pose.piernas[0]);
    EXPECT_EQ(settle(shown, edge, kPlainWalk).z, shown.z);
    const FigureState inside = press(at(40), walk);
    EXPECT_EQ(settle(inside, at(40), walk).z, inside.z);
}

// kendo_poser's phase is a whole number stepped by whole units, and its walk writes no arms.
TEST(Press, AWholePhaseStepsByWholeUnitsAndAWalkWithoutArmsLeavesThem) {
    Motion m = kPoserWalk;
    m.step = 1.7;
    FigureState s = at(3);
    for (float& v : s.pose.der)
        v = kNaN;
    s = press(s, m);
    EXPECT_EQ(s.phase, 4);
    EXPECT_TRUE(std::isnan(s.pose.der[0]));
    EXPECT_EQ(s.pose.piernas[0], gaitPose(*m.gait, 4).piernas[0]);
}

} // namespace
