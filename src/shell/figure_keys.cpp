// The key actions of a figure with a position and a heading: turn, walk, run and strike along it.
#include "keys.h"
#include "placed.h"

#include <cmath>

namespace {

// Moves the figure d along its heading, x first, then z, each in double stored as a float.
void moveAlong(double d) {
    SX = static_cast<float>(SX + std::sin(static_cast<double>(SANG)) * d);
    SZ = static_cast<float>(SZ + std::cos(static_cast<double>(SANG)) * d);
}

} // namespace

bool figureKey(const KeyRow& k, const Moves& m) {
    switch (k.action) {
    case Action::Turn:
        SANG = static_cast<float>(SANG + k.amount);
        return true;
    case Action::Walk:
        moveAlong(k.amount);
        m.walk();
        return true;
    case Action::Run:
        moveAlong(k.amount);
        m.run();
        return true;
    case Action::Strike:
        moveAlong(k.amount);
        m.strike();
        return true;
    default:
        return false;
    }
}
