// kendo_scene's keyboard: every key draws a frame, then the figure is held inside the dojo and
// the garden (the frame already showed the step beyond the edge; only the position goes back).
#include "frame.h"
#include "scene.h"
#include "shell.h"

#include <cstdlib>

int invalido(double x, double z) {
    const bool dojo = x > -6.3 && x < 6.3 && z >= -8 && z < 6.3;
    const bool garden = x > -18.3 && x < 19.5 && z > -23.3 && z <= -8;
    return dojo || garden ? 0 : 1;
}

void especial(unsigned char key, int, int) {
    const float savedX = SX, savedZ = SZ;
    if (key == 'q') std::exit(0);
    if (!cameraKey(key) && !figureKey(key) && key == 'l') luz = -luz;
    clampCerca();
    display();
    if (invalido(SX, SZ)) {
        SX = savedX;
        SZ = savedZ;
    }
}
