// kendo_poser: its own figure style, unplaced, the sword in the der hand.
#include "pieces.h"

namespace figure_test {

namespace {

void place(float, float, float, float, float) {}

} // namespace

const Build kBuild = {
    &kPoser,
    place,
};

} // namespace figure_test
