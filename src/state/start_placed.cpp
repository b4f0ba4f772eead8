// The start of the globals of a placed figure (placed.h).
#include "placed.h"
#include "start.h"

void startPlaced(const Start& s) {
    espad_int = s.phase;
    SX = SY = SZ = SANG = SVY = 0;
}
