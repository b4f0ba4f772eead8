// kendo_scene under a key soak: every key code, then a seeded stream long enough to take the
// figure to the dojo's walls and out through its open side into the garden, many times over.
#include "bounds.h"
#include "in_process.h"
#include "scene.h"
#include "soak.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Where the figure went during a stream.
struct Travel {
    std::size_t held = 0;   // motion keys whose step was taken back at the edge
    std::size_t garden = 0; // keys after which the figure stood in the garden
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

bool moves(unsigned char key) {
    return key == 'n' || key == 'h' || key == 'j';
}

soak::StateCheck sceneCheck(Travel& t) {
    return [&t, lastX = SX, lastZ = SZ](unsigned char key) mutable {
        std::string out = soak::commonState();
        if (luz != 1 && luz != -1) out += "luz is " + std::to_string(luz) + "; ";
        if (!(espad_int >= 0 && espad_int <= 80))
            out += "espad_int is " + std::to_string(espad_int) + "; ";
        if (SY != 0) out += "SY is " + std::to_string(SY) + "; ";
        soak::finite(out, "SANG", SANG);
        soak::finite(out, "SVY", SVY);
        if (invalido(SX, SZ) != 0)
            out += "the figure stands outside at (" + std::to_string(SX) + ", " +
                   std::to_string(SZ) + "); ";
        // A step always changes x or z, since sin and cos are never both small.
        if (moves(key) && SX == lastX && SZ == lastZ) ++t.held;
        if (SZ < -8) ++t.garden;
        t.minX = std::min(t.minX, SX), t.maxX = std::max(t.maxX, SX);
        t.minZ = std::min(t.minZ, SZ), t.maxZ = std::max(t.maxZ, SZ);
        lastX = SX, lastZ = SZ;
        return out;
    };
}

TEST(SceneSoak, EveryKeyCodeButQuitKeepsTheSceneSound) {
    program::runMain();
    Travel t;
    const auto keys = soak::everyCodeButQuit();
    const soak::Outcome o = soak::drive(keys, sceneCheck(t));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.keys, 255u);
}

TEST(SceneSoak, LongStreamWalksToTheWallsAndIntoTheGardenAndStaysSound) {
    // Held motion keys dominate, as a user walking and running around would press them;
    // turns come in short runs so that the walk wanders across the whole stage.
    const std::vector<soak::Weight> mix = {
        {'n', 8, 25}, {'h', 8, 25}, {'j', 4, 15}, {' ', 2, 10}, {'b', 6, 14}, {'m', 6, 14},
        {'z', 2, 12}, {'x', 2, 12}, {'a', 2, 20}, {'s', 2, 20}, {'l', 1, 1},  {soak::kAnyKey, 1, 3},
    };
    const auto keys = soak::keyStream(mix, 100000, 20240611);
    program::runMain();
    Travel t;
    const soak::Outcome o = soak::drive(keys, sceneCheck(t));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.keys, keys.size());
    std::printf("kendo_scene soak: %zu keys, each frame %zu blocks of %zu vertices in all; "
                "%zu steps held at the edge, %zu keys in the garden; x %.2f to %.2f, "
                "z %.2f to %.2f\n",
                o.keys, o.blocks, o.vertices, t.held, t.garden, t.minX, t.maxX, t.minZ, t.maxZ);
    // The walk must have met the edges many times, and crossed into the garden and far into it.
    EXPECT_GT(t.held, 100u);
    EXPECT_GT(t.garden, 1000u);
    EXPECT_LT(t.minZ, -20);
    EXPECT_GT(t.maxZ, 6);
    EXPECT_GT(t.maxX - t.minX, 25);
}

} // namespace
