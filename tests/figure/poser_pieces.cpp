// kendo_poser: its own figure style, unplaced, the sword in the der hand.
#include "pieces.h"

namespace figure_test {

namespace {

void place(float, float, float, float, float) {}

} // namespace

// blocks: arms 28, legs 16, hip bar 4, plates 4, torso 3, helmet 4, head 3, crest 3
const Build kBuild = {
    &kPoserFigure,
    65,    // blocks
    false, // placed
    // the sword with every slot 0
    body("sword", {0.45f, -0.65f, 0}, {0.45f, -0.65f, 2}, 0.05f, 0.7f, 0.6f, 0.25f),
    place,
};

} // namespace figure_test
