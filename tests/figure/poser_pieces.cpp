// kendo_poser: the earlier builds' pieces, unplaced, one colour from the der upper arm to the
// hip bar, and the sword in the der hand right after it.
#include "pieces.h"

namespace figure_test {

namespace {

Figure poserFigure(const Pose& p) {
    Figure f = earlierFigure(p);
    Piece sword = find(f, "sword");
    drop(f, {"sword"});
    const ArmPoints r = armPoints(1, p.right, 2);
    sword.a = r.T;
    sword.b = r.tip;
    f.insert(f.begin() + static_cast<long>(indexOf(f, "der hand")) + 1, sword);
    paint(f, {"der upper arm"}, {0.2f, 0.6f, 0.8f});
    unpaint(f, {"der forearm", "der hand", "sword", "izq upper arm", "izq forearm", "izq hand",
                "+x thigh", "+x shin", "-x thigh", "-x shin"});
    paint(f, {"+x plate back"}, {0.4f, 0.3f, 0});
    paint(f, {"neck"}, {0.5f, 0.45f, 0.4f});
    paint(f, {"+x horn"}, {0.6f, 0.2f, 0});
    return f;
}

void place(float, float, float, float, float) {}

} // namespace

// blocks: arms 28, legs 16, hip bar 4, plates 4, torso 3, helmet 4, head 3, crest 3
const Build kBuild = {
    poserFigure,
    65,    // blocks
    false, // placed
    0,     // lift
    false, // platesLift
    // restSword
    body("sword", {0.45f, -0.65f, 0}, {0.45f, -0.65f, 2}, 0.05f, 0.7f, 0.6f, 0.25f),
    place,
};

} // namespace figure_test
