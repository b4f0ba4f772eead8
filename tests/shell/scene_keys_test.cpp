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
#include <vector>

using glrec::Op;

namespace {

struct State {
    // The member order matters: now() and the case table both fill this struct by position.
    float r, cerca, SANG, SX, SZ, phase;
    int luz;
};

State now() {
    return {r, cerca, SANG, SX, SZ, espad_int, luz};
}

// What a key's row says it changes, from the state at start (heading 0, so along +z): the
// camera's and the heading's amounts, a motion's step of the phase and, for a key that moves the
// figure along, its motion's distance; "l" flips luz from -1 to 1.
State change(const KeyRow& k) {
    State c{};
    switch (k.action) {
    case Action::Orbit:
        c.r = float(k.amount);
        break;
    case Action::Zoom:
        c.cerca = float(k.amount);
        break;
    case Action::Turn:
        c.SANG = float(k.amount);
        break;
    case Action::Move:
        c.SZ = float(int(k.motion->direction) * k.motion->distance);
        [[fallthrough]];
    case Action::Step:
        c.phase = float(int(k.motion->direction) * k.motion->step);
        break;
    case Action::Light:
        c.luz = 2;
        break;
    default:
        break;
    }
    return c;
}

TEST(SceneKeys, EachKeyChangesWhatItControlsAndDrawsOneFrame) {
    std::vector<unsigned char> keys = {'N', 'X', '1', '\r', 'w'}; // keys of no row
    for (std::size_t i = 0; i < kSceneKeys.count; ++i)
        if (kSceneKeys.rows[i].action != Action::Quit) keys.push_back(kSceneKeys.rows[i].key);
    for (unsigned char key : keys) {
        const KeyRow* row = findKey(kSceneKeys, key);
        const State want = row ? change(*row) : State{};
        program::runMain();
        State b = now();
        glrec::reset();
        especial(key, 0, 0);
        State a = now();
        SCOPED_TRACE("key " + keyName(key) + ": what its row (src/shell/key_maps.cpp) and its " +
                     "motion's record (src/motion/motions.h) say it changes");
        EXPECT_NEAR(a.r - b.r, want.r, 1e-6);
        EXPECT_NEAR(a.cerca - b.cerca, want.cerca, 1e-6);
        EXPECT_NEAR(a.SANG - b.SANG, want.SANG, 1e-6);
        EXPECT_NEAR(a.SX - b.SX, want.SX, 1e-6);
        EXPECT_NEAR(a.SZ - b.SZ, want.SZ, 1e-6);
        EXPECT_NEAR(a.phase - b.phase, want.phase, 1e-5);
        EXPECT_EQ(a.luz - b.luz, want.luz);
        EXPECT_EQ(glrec::count(Op::Swap), 1u);
    }
}

TEST(SceneKeys, MovesAlongTheHeadingBeforeTheStep) {
    const double run = findKey(kSceneKeys, 'h')->motion->distance;
    program::runMain();
    SANG = static_cast<float>(M_PI / 2);
    glrec::reset();
    especial('h', 0, 0);
    const char* const from = "a run press's distance, kSceneRun (src/motion/motions.h)";
    EXPECT_NEAR(SX, run, 1e-6) << from;
    EXPECT_NEAR(SZ, 0, 1e-6);
    // The frame of this key already shows the figure at its new place.
    EXPECT_NEAR(glrec::only(Op::Translate).at(0).f[0], run, 1e-6) << from;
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
    // The pairs straddle each edge: 6.29 is inside and 6.3 already outside. At z = -8 the wider
    // garden limits take over, so x = 10 is allowed there but not at z = -7.99.
    const Spot spots[] = {
        {0, 0, 0},       {6.3, 0, 1},    {-6.3, 0, 1},    {6.29, 0, 0},     {0, 6.3, 1},
        {0, 6.29, 0},    {0, -8, 0},     {6.2, -8, 0},    {10, -8, 0},      {10, -7.99, 1},
        {19.49, -10, 0}, {19.5, -10, 1}, {-18.3, -10, 1}, {-18.29, -10, 0}, {0, -23.3, 1},
        {0, -23.29, 0},  {0, 100, 1},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(invalido(s.x, s.z), s.outside) << s.x << ", " << s.z;
}

// The edges are invalido's (src/motion/bounds.cpp); a walk press's distance is the walk's record.
const double kWalkPress = findKey(kSceneKeys, 'n')->motion->distance;

// Walks with "n" until the position stops changing, for up to twice the presses `way` takes;
// returns the presses taken, or -1.
int walkUntilHeld(double way) {
    float last = SZ;
    for (int i = 1; i <= 2 * way / kWalkPress; ++i) {
        especial('n', 0, 0);
        if (SZ == last) return i;
        last = SZ;
    }
    return -1;
}

TEST(SceneBounds, WalkingIntoTheWallStopsTheFigureButNotItsLegs) {
    program::runMain();
    ASSERT_GT(walkUntilHeld(6.3), 0) << "the walk never stopped at the wall z = 6.3";
    EXPECT_LT(SZ, 6.3);
    EXPECT_GT(SZ, 6.3 - kWalkPress) << "held more than one walk press from the wall";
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
    ASSERT_GT(walkUntilHeld(23.3), 0) << "the walk never stopped at the gate z = -23.3";
    EXPECT_GT(SZ, -23.3);
    EXPECT_LT(SZ, -23.3 + kWalkPress) << "held more than one walk press from the gate";
    EXPECT_EQ(invalido(SX, SZ), 0);
}

// Whatever the keys left, the program started again draws its first frame as it did at first.
TEST(SceneKeys, AStartAfterEveryKeyIsTheFirstStart) {
    EXPECT_TRUE(program::startsAfresh(kSceneKeys))
        << "a global the keys change is not put back by the start-up from the start record (the "
           "start functions of src/state/start.h, called first in the entry file's runProgram)";
}

} // namespace
