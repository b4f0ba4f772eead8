// The key actions of a figure with a position and a heading: turning, and the motions that move
// him along it.
#include "keys.h"
#include "placed.h"

bool figureKey(const KeyRow& k, const Moves& m) {
    switch (k.action) {
    case Action::Turn:
        SANG = static_cast<float>(SANG + k.amount);
        return true;
    case Action::Move:
        m.press(*k.motion);
        return true;
    default:
        return false;
    }
}
