// kendo_scene's keys, the camera clamp, and the walkable region.
#include "bounds.h"
#include "glrec.h"
#include "in_process.h"
#include "keys.h"
#include "program.h"
#include "programs.h"
#include "scene.h"
#include "steps.h"

#include <cmath>
#include <gtest/gtest.h>

using glrec::Op;

namespace {

struct State {
    float r, cerca, SANG, SX, SZ, phase;
    int luz;
};

State now() {
    return {r, cerca, SANG, SX, SZ, espad_int, luz};
}

struct KeyCase {
    unsigned char key;
    State change; // expected difference from the state before the key
};

TEST(SceneKeys, EachKeyChangesWhatItControlsAndDrawsOneFrame) {
    // A motion key moves the figure its motion's distance along +z (the heading at start) and
    // steps the phase by the motion's step: the motions' records, src/motion/gait_tables.cpp.
    const auto moved = [](unsigned char key) {
        const Motion& m = *findKey(kSceneKeys, key)->motion;
        return State{0, 0, 0, 0, float(m.distance), float(m.step), 0};
    };
    const float walk = float(findKey(kSceneKeys, ' ')->motion->step);
    const KeyCase cases[] = {
        {'x', {-0.2f, 0, 0, 0, 0, 0, 0}},
        {'z', {0.2f, 0, 0, 0, 0, 0, 0}},
        {'s', {0, 0.4f, 0, 0, 0, 0, 0}},
        {'a', {0, -0.4f, 0, 0, 0, 0, 0}},
        {'b', {0, 0, 0.15f, 0, 0, 0, 0}},
        {'m', {0, 0, -0.15f, 0, 0, 0, 0}},
        {' ', {0, 0, 0, 0, 0, walk, 0}},
        {'n', moved('n')},
        {'h', moved('h')},
        {'j', moved('j')},
        {'l', {0, 0, 0, 0, 0, 0, 2}},
        {'N', {}},
        {'X', {}},
        {'1', {}},
        {'\r', {}},
        {'w', {}},
    };
    for (const KeyCase& k : cases) {
        program::runMain();
        State b = now();
        glrec::reset();
        especial(k.key, 0, 0);
        State a = now();
        SCOPED_TRACE(std::string("key '") + char(k.key) + "'");
        EXPECT_NEAR(a.r - b.r, k.change.r, 1e-6);
        EXPECT_NEAR(a.cerca - b.cerca, k.change.cerca, 1e-6);
        EXPECT_NEAR(a.SANG - b.SANG, k.change.SANG, 1e-6);
        EXPECT_NEAR(a.SX - b.SX, k.change.SX, 1e-6);
        EXPECT_NEAR(a.SZ - b.SZ, k.change.SZ, 1e-6);
        EXPECT_NEAR(a.phase - b.phase, k.change.phase, 1e-5);
        EXPECT_EQ(a.luz - b.luz, k.change.luz);
        EXPECT_EQ(glrec::count(Op::Swap), 1u);
    }
}

TEST(SceneKeys, MovesAlongTheHeadingBeforeTheStep) {
    program::runMain();
    SANG = static_cast<float>(M_PI / 2);
    glrec::reset();
    especial('h', 0, 0);
    EXPECT_NEAR(SX, 0.15, 1e-6);
    EXPECT_NEAR(SZ, 0, 1e-6);
    // The frame of this key already shows the figure at its new place.
    EXPECT_NEAR(glrec::only(Op::Translate).at(0).f[0], 0.15, 1e-6);
}

TEST(SceneKeys, CameraDistanceStaysWithinItsRange) {
    program::runMain();
    for (int i = 0; i < 10; ++i)
        especial('a', 0, 0);
    EXPECT_FLOAT_EQ(cerca, 0.75f);
    for (int i = 0; i < 100; ++i)
        especial('s', 0, 0);
    EXPECT_FLOAT_EQ(cerca, 30);
}

struct Spot {
    double x, z;
    int outside;
};

TEST(SceneBounds, WalkableRegionIsTheDojoAndTheGarden) {
    const Spot spots[] = {
        {0, 0, 0},       {6.3, 0, 1},    {-6.3, 0, 1},    {6.29, 0, 0},     {0, 6.3, 1},
        {0, 6.29, 0},    {0, -8, 0},     {6.2, -8, 0},    {10, -8, 0},      {10, -7.99, 1},
        {19.49, -10, 0}, {19.5, -10, 1}, {-18.3, -10, 1}, {-18.29, -10, 0}, {0, -23.3, 1},
        {0, -23.29, 0},  {0, 100, 1},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(invalido(s.x, s.z), s.outside) << s.x << ", " << s.z;
}

// Walks with "n" until the position stops changing; returns the presses taken.
int walkUntilHeld(int limit) {
    float last = SZ;
    for (int i = 1; i <= limit; ++i) {
        especial('n', 0, 0);
        if (SZ == last) return i;
        last = SZ;
    }
    return -1;
}

TEST(SceneBounds, WalkingIntoTheWallStopsTheFigureButNotItsLegs) {
    program::runMain();
    ASSERT_GT(walkUntilHeld(400), 0);
    EXPECT_LT(SZ, 6.3);
    EXPECT_GT(SZ, 6.3 - 0.046);
    // The frame of a held step shows the step beyond the edge; then the position goes back.
    const float held = SZ, phase = espad_int;
    glrec::reset();
    especial('n', 0, 0);
    EXPECT_GE(glrec::only(Op::Translate).at(0).f[2], 6.3 - 1e-6);
    EXPECT_EQ(SZ, held);
    EXPECT_NE(espad_int, phase);
}

TEST(SceneBounds, TurningRoundWalksOutThroughTheOpenSideToTheGate) {
    program::runMain();
    for (int i = 0; i < 21; ++i)
        especial('b', 0, 0);
    ASSERT_GT(walkUntilHeld(1000), 0);
    EXPECT_GT(SZ, -23.3);
    EXPECT_LT(SZ, -23.3 + 0.046);
    EXPECT_EQ(invalido(SX, SZ), 0);
}

// Whatever the keys left, the program started again draws its first frame as it did at first.
TEST(SceneKeys, AStartAfterEveryKeyIsTheFirstStart) {
    EXPECT_TRUE(program::startsAfresh(kSceneKeys))
        << "a global the keys change is not put back by the start-up from the start record (the "
           "start functions of src/state/start.h, called first in the entry file's runProgram)";
}

} // namespace
