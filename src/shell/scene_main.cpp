// kendo_scene: the swordsman in the dojo with its garden, textured, held inside the stage.
#include "console.h"
#include "frame.h"
#include "scene.h"
#include "shell.h"
#include "steps.h"
#include "tga.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

namespace {

// A missing or unacceptable image ends start-up; one that could not be read leaves its slot
// untextured and start-up goes on.
void loadTextures() {
    static const char* const files[4] = {"img1.tga", "img2.tga", "img3.tga", "img4.tga"};
    for (int i = 0; i < 4; ++i) {
        if (cargarTGA(files[i], &texturas[i]) == 0) {
            std::printf("Error cargando textura\n");
            std::fflush(stdout);
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    guardConsole();
    static const char* const own[4] = {
        "\t b,m \t Cambiar el sentido del orvante\n",
        "\t n \t Caminar\n",
        "\t h \t Correr\n",
        "\t j \t Atacar (Shomen Uchi)\n",
    };
    printBanner(own);
    openWindow(&argc, argv);
    fixedState();
    glEnable(GL_TEXTURE_2D);
    loadTextures();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glutDisplayFunc(display);
    espad();
    glutKeyboardFunc(especial);
    glutMainLoop();
    return 0;
}
