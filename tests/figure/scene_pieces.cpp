// kendo_scene: its own figure style, lifted 0.1 and turned to its heading.
#include "pieces.h"
#include "placed.h"

namespace figure_test {

namespace {

void place(float x, float y, float z, float heading, float bob) {
    SX = x, SY = y, SZ = z, SANG = heading, SVY = bob;
}

} // namespace

// blocks: arms 28, legs 24, hip bar 4, plates 4, torso 3, skirt 2, waist 6, scabbard 4,
// helmet 4, head 3, crest 3
const Build kBuild = {
    &kSceneFigure,
    85,   // blocks
    true, // placed
    // the sword with every slot 0
    body("sword", {-0.45f, -0.65f, 0}, {-0.45f, -0.65f, 1.7f}, 0.05f, 0.7f, 1, 0.25f),
    place,
};

} // namespace figure_test
