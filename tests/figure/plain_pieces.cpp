// kendo_plain: its own figure style, placed without a lift.
#include "pieces.h"
#include "placed.h"

namespace figure_test {

namespace {

void place(float x, float y, float z, float heading, float bob) {
    SX = x, SY = y, SZ = z, SANG = heading, SVY = bob;
}

} // namespace

const Build kBuild = {
    &kPlain,
    place,
};

} // namespace figure_test
