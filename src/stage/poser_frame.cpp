// kendo_poser's frame: the camera circles the origin at height 0.3 and looks at it; four walls.
#include "figure.h"
#include "frame.h"

#include <cmath>

void display() {
    const double eye[3] = {cerca * std::cos(static_cast<double>(r)), 0.3,
                           cerca * std::sin(static_cast<double>(r))};
    const double centre[3] = {0, 0, 0};
    frameBegin(0.5, 100, eye, centre);
    drawRoom(1);
    orvante();
    frameEnd();
}
