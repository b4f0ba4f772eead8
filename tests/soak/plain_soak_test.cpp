// kendo_plain under a key soak: every key code, then a seeded stream that walks the figure out of
// its room (nothing stops it) and switches between outlines and filled surfaces along the way.
#include "in_process.h"
#include "placed.h"
#include "soak.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Travel {
    double farthest = 0;      // from the origin, in the ground plane
    std::size_t outlined = 0; // keys whose frame was drawn in outlines
    std::size_t filled = 0;   // and filled
};

soak::StateCheck plainCheck(Travel& t) {
    return [&t](unsigned char) {
        std::string out = soak::commonState();
        if (!(espad_int >= 0 && espad_int <= 80))
            out += "espad_int is " + std::to_string(espad_int) + "; ";
        if (wiref != 1 && wiref != -1) out += "wiref is " + std::to_string(wiref) + "; ";
        if (SY != 0) out += "SY is " + std::to_string(SY) + "; ";
        soak::finite(out, "SX", SX);
        soak::finite(out, "SZ", SZ);
        soak::finite(out, "SANG", SANG);
        soak::finite(out, "SVY", SVY);
        t.farthest = std::max(t.farthest, std::hypot(double(SX), double(SZ)));
        ++(wiref > 0 ? t.outlined : t.filled);
        return out;
    };
}

TEST(PlainSoak, EveryKeyCodeButQuitKeepsTheSceneSound) {
    program::runMain();
    Travel t;
    const soak::Outcome o = soak::drive(soak::everyCodeButQuit(), plainCheck(t));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.keys, 255u);
}

TEST(PlainSoak, LongStreamWalksThroughTheWallsInBothDrawModesAndStaysSound) {
    const std::vector<soak::Weight> mix = {
        {'n', 8, 40}, {'h', 8, 40}, {'j', 4, 15}, {' ', 2, 10}, {'b', 4, 10}, {'m', 4, 10},
        {'z', 2, 12}, {'x', 2, 12}, {'a', 2, 20}, {'s', 2, 20}, {'w', 1, 1},  {soak::kAnyKey, 1, 3},
    };
    const auto keys = soak::keyStream(mix, 100000, 20240612);
    program::runMain();
    Travel t;
    const soak::Outcome o = soak::drive(keys, plainCheck(t));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.keys, keys.size());
    std::printf("kendo_plain soak: %zu keys, each frame %zu blocks of %zu vertices in all; "
                "%zu frames in outlines, %zu filled; farthest %.1f from the origin\n",
                o.keys, o.blocks, o.vertices, t.outlined, t.filled, t.farthest);
    EXPECT_GT(t.farthest, 8 * std::sqrt(2.0)); // beyond every wall of the room
    EXPECT_GT(t.outlined, 1000u);
    EXPECT_GT(t.filled, 1000u);
}

} // namespace
