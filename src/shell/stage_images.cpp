// kendo_scene's start-up step that loads the stage images.
#include "tga.h"
#include "window.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>

void loadStageImages(const char* const files[4], Textura slots[4]) {
    for (int i = 0; i < 4; ++i) {
        // Only a return of 0 stops the program; after any other result the loop moves on, whether
        // or not the slot got an image.
        if (cargarTGA(files[i], &slots[i]) == 0) {
            std::printf("Error cargando textura\n");
            std::fflush(stdout);
            std::exit(1);
        }
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}
