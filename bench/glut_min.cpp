// The least a GLUT program can do to show a frame in the programs' window: the floor of start-up.
#include "programs.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstring>

namespace {

void clearOnly() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: bench_glut_min [GLUT's options, such as -display NAME]\n"
                    "  opens the programs' window and only clears it: bench_run's floor of "
                    "start-up\n");
        return 0;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWindow.width, kWindow.height);
    glutInitWindowPosition(kWindow.x, kWindow.y);
    glutCreateWindow("ORVANTE - start-up floor");
    glutDisplayFunc(clearOnly);
    glutMainLoop();
    return 0;
}
