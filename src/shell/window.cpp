// The one window of every build.
#include "shell.h"

#include <GL/freeglut.h>

void openWindow(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(540, 420);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("ORVANTE - Proyecto TX61R");
}
