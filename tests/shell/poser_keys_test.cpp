// kendo_poser's posing keys, camera keys and the space-bar walk.
#include "glrec.h"
#include "keys.h"
#include "poser.h"
#include "poser_start.h"
#include "program.h"

#include <cmath>
#include <gtest/gtest.h>

using glrec::Op;

namespace {

struct PoseCase {
    unsigned char key;
    float* slot;
    float by;
};

TEST(PoserKeys, PosingKeysChangeOneSlotEach) {
    const PoseCase cases[] = {{'h', &piernas[0], 0.2f}, {'j', &piernas[0], -0.2f},
                              {'n', &piernas[1], 0.2f}, {'m', &piernas[1], -0.2f},
                              {'y', &der[0], 0.1f},     {'u', &der[1], 0.1f}};
    for (const PoseCase& c : cases) {
        startPoser();
        float before[12];
        for (int i = 0; i < 4; ++i)
            before[i] = piernas[i], before[4 + i] = der[i], before[8 + i] = izq[i];
        const float old = *c.slot;
        glrec::reset();
        especial(c.key, 0, 0);
        EXPECT_NEAR(*c.slot - old, c.by, 1e-6) << c.key;
        int changed = 0;
        for (int i = 0; i < 4; ++i)
            changed +=
                (piernas[i] != before[i]) + (der[i] != before[4 + i]) + (izq[i] != before[8 + i]);
        EXPECT_EQ(changed, 1) << c.key;
        EXPECT_EQ(glrec::count(Op::Swap), 1u);
    }
}

TEST(PoserKeys, RaisingOnlyAndTheArmKeepsItThroughTheWalk) {
    startPoser();
    for (int i = 0; i < 10; ++i)
        especial('y', 0, 0);
    EXPECT_NEAR(der[0], 0.5, 1e-5);
    for (int i = 0; i < 30; ++i)
        especial(' ', 0, 0);
    EXPECT_NEAR(der[0], 0.5, 1e-5);
    EXPECT_EQ(espad_int, 30);
}

TEST(PoserKeys, SpaceOverwritesTheLegsAndWrapsAfterEightyOneSteps) {
    startPoser();
    for (int i = 0; i < 3; ++i)
        especial('h', 0, 0);
    EXPECT_NEAR(piernas[0], 2.1, 1e-5);
    especial(' ', 0, 0);
    EXPECT_EQ(espad_int, 1);
    EXPECT_NEAR(piernas[0], -0.4978, 6e-5);
    EXPECT_FLOAT_EQ(der[1], 1.7f);
    for (int i = 0; i < 80; ++i)
        especial(' ', 0, 0);
    EXPECT_EQ(espad_int, 0);
}

TEST(PoserKeys, CameraOrbitsWithoutLimitAndZoomIsClamped) {
    startPoser();
    for (int i = 0; i < 5; ++i)
        especial('z', 0, 0);
    EXPECT_NEAR(r, 1.5, 1e-5);
    for (int i = 0; i < 40; ++i)
        especial('x', 0, 0);
    EXPECT_NEAR(r, -6.5, 1e-4);
    for (int i = 0; i < 20; ++i)
        especial('a', 0, 0);
    EXPECT_FLOAT_EQ(cerca, 0.75f);
    const unsigned char w[] = {'w'};
    especial(w[0], 0, 0);
    EXPECT_EQ(wiref, -1);
}

} // namespace
