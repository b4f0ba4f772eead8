// Figure keys of kendo_scene and kendo_plain: turn, walk, run and strike along the heading.
#include "placed.h"
#include "shell.h"
#include "steps.h"

#include <cmath>

namespace {

// Moves the figure d along its heading; x first, then z.
void moveAlong(double d) {
    SX = static_cast<float>(SX + std::sin(static_cast<double>(SANG)) * d);
    SZ = static_cast<float>(SZ + std::cos(static_cast<double>(SANG)) * d);
}

} // namespace

bool figureKey(unsigned char key) {
    switch (key) {
    case ' ':
        espad();
        return true;
    case 'b':
        SANG = static_cast<float>(SANG + 0.15);
        return true;
    case 'm':
        SANG = static_cast<float>(SANG - 0.15);
        return true;
    case 'n':
        moveAlong(0.045);
        espad();
        return true;
    case 'h':
        moveAlong(0.15);
        espad2();
        return true;
    case 'j':
        moveAlong(0.12);
        shomen_uchi();
        return true;
    default:
        return false;
    }
}
