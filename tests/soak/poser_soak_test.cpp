// kendo_poser under a key soak: every key code, then a seeded stream of posing, walking, camera
// and draw-mode keys. The posing keys only add, so slots drift far from any natural pose; the
// figure must still be drawn with finite numbers and the same blocks.
#include "in_process.h"
#include "poser.h"
#include "soak.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Modes {
    std::size_t outlined = 0, filled = 0;
};

soak::StateCheck poserCheck(Modes& m) {
    return [&m](unsigned char) {
        std::string out = soak::commonState();
        if (espad_int < 0 || espad_int > 80)
            out += "espad_int is " + std::to_string(espad_int) + "; ";
        if (wiref != 1 && wiref != -1) out += "wiref is " + std::to_string(wiref) + "; ";
        ++(wiref > 0 ? m.outlined : m.filled);
        return out;
    };
}

TEST(PoserSoak, EveryKeyCodeButQuitKeepsTheSceneSound) {
    program::runMain();
    Modes m;
    const soak::Outcome o = soak::drive(soak::everyCodeButQuit(), poserCheck(m));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.keys, 255u);
}

TEST(PoserSoak, LongStreamOfPosingWalkingAndCameraKeysStaysSound) {
    const std::vector<soak::Weight> mix = {
        {'h', 3, 12}, {'j', 3, 12}, {'n', 3, 12},          {'m', 3, 12}, {'y', 2, 8},
        {'u', 2, 8},  {' ', 6, 40}, {'z', 3, 15},          {'x', 3, 15}, {'a', 2, 20},
        {'s', 2, 20}, {'w', 1, 1},  {soak::kAnyKey, 1, 3},
    };
    const auto keys = soak::keyStream(mix, 100000, 20240613);
    program::runMain();
    Modes m;
    const soak::Outcome o = soak::drive(keys, poserCheck(m));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.keys, keys.size());
    std::printf("kendo_poser soak: %zu keys, each frame %zu blocks of %zu vertices in all; "
                "%zu frames in outlines, %zu filled; der[0] %.1f, der[1] %.1f at the end\n",
                o.keys, o.blocks, o.vertices, m.outlined, m.filled, der[0], der[1]);
    EXPECT_GT(m.outlined, 1000u);
    EXPECT_GT(m.filled, 1000u);
    // "y" and "u" only raise: the sword arm ends far outside any pose the walk would give.
    EXPECT_GT(der[0], 100);
    EXPECT_GT(der[1], 100);
}

} // namespace
