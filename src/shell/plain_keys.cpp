// kendo_plain's keyboard: the placed figure keys plus "w" for outlines; no bounds.
#include "frame.h"
#include "shell.h"
#include "state.h"

#include <cstdlib>

void especial(unsigned char key, int, int) {
    if (key == 'q') std::exit(0);
    if (!cameraKey(key) && !figureKey(key) && key == 'w') wiref = -wiref;
    clampCerca();
    display();
}
