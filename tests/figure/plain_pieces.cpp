// kendo_plain: the earlier builds' pieces, its own colours, one colour for legs and hip bar.
#include "pieces.h"
#include "placed.h"

namespace figure_test {

namespace {

Figure plainFigure(const Pose& p) {
    Figure f = earlierFigure(p);
    paint(f, {"der upper arm", "izq upper arm"}, {0.35f, 0.3f, 0.3f});
    paint(f, {"der forearm", "izq forearm"}, {0.3f, 0.3f, 0.35f});
    paint(f, {"der hand", "izq hand", "neck"}, {0.8f, 0.7f, 0.6f});
    paint(f, {"+x thigh"}, {0.25f, 0.25f, 0.3f});
    unpaint(f, {"+x shin", "-x thigh", "-x shin"});
    paint(f, {"+x plate back"}, {0.6f, 0.5f, 0});
    paint(f, {"+x horn"}, {0.5f, 0.2f, 0});
    return f;
}

void place(float x, float y, float z, float heading, float bob) {
    SX = x, SY = y, SZ = z, SANG = heading, SVY = bob;
}

} // namespace

// blocks: arms 28, legs 16, hip bar 4, plates 4, torso 3, helmet 4, head 3, crest 3
const Build kBuild = {
    plainFigure,
    65,    // blocks
    true,  // placed
    0,     // lift
    false, // platesLift
    // restSword
    body("sword", {-0.45f, -0.65f, 0}, {-0.45f, -0.65f, 2}, 0.05f, 0.7f, 0.6f, 0.25f),
    place,
};

} // namespace figure_test
