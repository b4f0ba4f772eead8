// kendo_plain and kendo_poser: the untextured builds start alike, from the standing pose and in
// outlines, with no step taken and no light set up.
#include "console.h"
#include "frame.h"
#include "shell.h"
#include "start_pose.h"

#include <GL/freeglut.h>

int main(int argc, char** argv) {
    guardConsole();
    static const char* const own[4] = {
        "\t n,m \t Cambiar detalle polar de cilindros (- y +)\n",
        "\t h,j \t Cambiar detalle axial de los cilindros (- y +)\n",
        "\t y,u \t Cambiar angulo de inclinacion de las alas (- y +)\n",
        "\t w   \t Activar/desactivar gridilla (wireframe) \n",
    };
    printBanner(own);
    storeStartPose();
    openWindow(&argc, argv);
    fixedState();
    glutDisplayFunc(display);
    glutKeyboardFunc(especial);
    glutMainLoop();
    return 0;
}
