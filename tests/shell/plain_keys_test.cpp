// kendo_plain's keys: the placed figure keys, "w" for outlines, and no bounds.
#include "glrec.h"
#include "in_process.h"
#include "keys.h"
#include "placed.h"
#include "program.h"
#include "programs.h"
#include "steps.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>

using glrec::Op;

namespace {

// What the program's own main leaves before the first key: the standing pose, no step taken.
TEST(PlainKeys, MainStartsInTheStandingPoseWithNoStepTaken) {
    program::runMain();
    const Pose p = program::pose();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.piernas[i], kStandingPose.piernas[i]) << i;
        EXPECT_EQ(p.der[i], kStandingPose.der[i]) << i;
        EXPECT_EQ(p.izq[i], kStandingPose.izq[i]) << i;
    }
    EXPECT_EQ(espad_int, kPlain.start->phase) << "kPlainStart, src/state/start.h";
    EXPECT_EQ(SVY, 0);
    EXPECT_EQ(wiref, kPlain.start->wiref) << "kPlainStart, src/state/start.h";
}

TEST(PlainKeys, WTogglesOutlinesAndEveryKeyDrawsOneFrame) {
    program::runMain();
    const unsigned char keys[] = {'w', 'w', 'y', 'u', 'l', 'N'};
    const int wirefAfter[] = {-1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        glrec::reset();
        especial(keys[i], 0, 0);
        EXPECT_EQ(wiref, wirefAfter[i]) << keys[i];
        EXPECT_EQ(glrec::count(Op::Swap), 1u);
        EXPECT_EQ(glrec::blocks().at(0).mode, unsigned(wiref == 1 ? GL_LINE_STRIP : GL_QUADS));
    }
    // "y", "u", "l" and other keys leave the pose and the camera alone.
    EXPECT_EQ(piernas[0], kPlain.startPose->piernas[0]);
    EXPECT_EQ(cerca, kPlain.start->cerca);
}

TEST(PlainKeys, MotionKeysStepTheSharedPhaseAndMoveTheFigure) {
    // Each from the start: the phase its motion's step further, the figure its distance along
    // +z, but for the space bar's walk on the spot (the motions' records, motions.h).
    const double start = kPlain.start->phase;
    for (unsigned char key : {' ', 'n', 'h', 'j'}) {
        const KeyRow& k = *findKey(kPlainKeys, key);
        program::runMain();
        especial(key, 0, 0);
        EXPECT_FLOAT_EQ(espad_int, float(start + k.motion->step)) << key;
        EXPECT_FLOAT_EQ(SZ, k.action == Action::Move ? float(k.motion->distance) : 0) << key;
    }
}

// The walls stand at z = 8 (kPlainRoom); "n" walks on past them a walk press at a time.
TEST(PlainKeys, NothingStopsTheFigureAtTheWalls) {
    const double press = findKey(kPlainKeys, 'n')->motion->distance;
    const int toTheWall = static_cast<int>(std::ceil(8 / press));
    program::runMain();
    int presses = 0;
    while (SZ <= 8 && presses < 2 * toTheWall) {
        especial('n', 0, 0);
        ++presses;
    }
    EXPECT_NEAR(presses, toTheWall, 1)
        << "8 units at a walk press's distance, kPlainWalk (src/motion/motions.h)";
    for (int i = 0; i < toTheWall / 2; ++i) // half the way to the wall again, past it
        especial('n', 0, 0);
    EXPECT_GT(SZ, 11.9);
}

// Whatever the keys left, the program started again draws its first frame as it did at first.
TEST(PlainKeys, AStartAfterEveryKeyIsTheFirstStart) {
    EXPECT_TRUE(program::startsAfresh(kPlainKeys))
        << "a global the keys change is not put back by the start-up from the start record (the "
           "start functions of src/state/start.h, called first in the entry file's runProgram)";
}

} // namespace
