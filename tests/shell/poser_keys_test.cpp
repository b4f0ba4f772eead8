// kendo_poser's posing keys, camera keys and the space-bar walk.
#include "glrec.h"
#include "in_process.h"
#include "keys.h"
#include "poser.h"
#include "program.h"
#include "programs.h"
#include "tables.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using glrec::Op;

namespace {

// The key's row in the program's key map.
const KeyRow& row(unsigned char key) {
    const KeyRow* k = findKey(*kPoser.keys, key);
    // Throwing lets callers use the reference without a null check; a key missing from the map
    // ends the test with the key in the message.
    if (!k) throw std::invalid_argument(std::string("no row for ") + char(key));
    return *k;
}

float* slotOf(const Slot& s) {
    // Any record other than Piernas is taken as der, so this suits only rows that pose one of
    // those two arrays. The pointer leads to the live array, so reading it again after a key shows
    // the new value.
    return s.record == Slot::Piernas ? &piernas[s.index] : &der[s.index];
}

// Every posing key adds its row's amount to its row's slot and to nothing else.
TEST(PoserKeys, PosingKeysChangeOneSlotEach) {
    for (std::size_t n = 0; n < kPoser.keys->count; ++n) {
        const KeyRow& k = kPoser.keys->rows[n];
        if (k.action != Action::Pose) continue;
        SCOPED_TRACE(keyName(k.key));
        program::runMain();
        float before[12];
        for (int i = 0; i < 4; ++i)
            before[i] = piernas[i], before[4 + i] = der[i], before[8 + i] = izq[i];
        float* slot = slotOf(k.slot);
        const float old = *slot;
        glrec::reset();
        especial(k.key, 0, 0);
        EXPECT_NEAR(*slot - old, k.amount, 1e-6);
        int changed = 0;
        for (int i = 0; i < 4; ++i)
            changed +=
                (piernas[i] != before[i]) + (der[i] != before[4 + i]) + (izq[i] != before[8 + i]);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(glrec::count(Op::Swap), 1u);
    }
}

TEST(PoserKeys, RaisingOnlyAndTheArmKeepsItThroughTheWalk) {
    const KeyRow& y = row('y');
    program::runMain();
    for (int i = 0; i < 10; ++i)
        especial('y', 0, 0);
    const double raised = kPoser.startPose->der[y.slot.index] + 10 * y.amount;
    EXPECT_NEAR(der[y.slot.index], raised, 1e-5);
    for (int i = 0; i < 30; ++i)
        especial(' ', 0, 0);
    EXPECT_NEAR(der[y.slot.index], raised, 1e-5);
    EXPECT_EQ(espad_int, kPoser.start->phase + 30 * kPoser.motions->walk->step);
}

// The space bar's walk sets the whole leg pose from the phase alone and leaves the arms; the
// press that ends a cycle puts the phase where a cycle starts.
TEST(PoserKeys, SpaceOverwritesTheLegsAndWrapsAfterOneCycle) {
    const Motion& walk = *kPoser.motions->walk;
    program::runMain();
    for (int i = 0; i < 3; ++i)
        especial('h', 0, 0);
    especial(' ', 0, 0);
    const int phase = static_cast<int>(kPoser.start->phase + walk.step);
    EXPECT_EQ(espad_int, phase);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(piernas[i], gaitPose(*walk.gait, phase).piernas[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(der[i], kPoser.startPose->der[i]) << i;
    for (int i = 1; i < wrapCall(walk.step, kPoser.start->phase, int(walk.direction)); ++i)
        especial(' ', 0, 0);
    EXPECT_EQ(espad_int, cycleStart(walk)) << "kPoserWalk, src/motion/motions.h";
}

TEST(PoserKeys, CameraOrbitsWithoutLimitAndZoomIsClamped) {
    program::runMain();
    for (int i = 0; i < 5; ++i)
        especial('z', 0, 0);
    const double afterZ = kPoser.start->r + 5 * row('z').amount;
    EXPECT_NEAR(r, afterZ, 1e-5);
    for (int i = 0; i < 40; ++i)
        especial('x', 0, 0);
    EXPECT_NEAR(r, afterZ + 40 * row('x').amount, 1e-4);
    for (int i = 0; i < 20; ++i)
        especial('a', 0, 0);
    EXPECT_FLOAT_EQ(cerca, 0.75f);
    especial('w', 0, 0);
    EXPECT_EQ(wiref, -kPoser.start->wiref);
}

// Whatever the keys left, the program started again draws its first frame as it did at first.
TEST(PoserKeys, AStartAfterEveryKeyIsTheFirstStart) {
    EXPECT_TRUE(program::startsAfresh(kPoserKeys))
        << "a global the keys change is not put back by the start-up from the start record (the "
           "start functions of src/state/start.h, called first in the entry file's runProgram)";
}

} // namespace
