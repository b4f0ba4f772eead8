// kendo_scene: its own figure style, lifted by the style's lift and turned to its heading.
#include "pieces.h"
#include "placed.h"

namespace figure_test {

namespace {

void place(float x, float y, float z, float heading, float bob) {
    SX = x, SY = y, SZ = z, SANG = heading, SVY = bob;
}

} // namespace

const Build kBuild = {
    &kScene,
    place,
};

} // namespace figure_test
