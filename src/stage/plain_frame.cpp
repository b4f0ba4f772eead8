// kendo_plain's frame: the orbiting camera without bob, the plain room, the figure. No light is
// set: light 0 keeps its defaults, fixed to the eye.
#include "figure.h"
#include "frame.h"
#include "placed.h"

#include <cmath>

void display() {
    const double a = static_cast<double>(SANG) - r;
    const double eye[3] = {SX - cerca * std::sin(a), SY + 1.0, SZ - cerca * std::cos(a)};
    const double centre[3] = {SX, SY + 0.5, SZ};
    frameBegin(2, 50, eye, centre);
    drawRoom(0);
    orvante();
    frameEnd();
}
