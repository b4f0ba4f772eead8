// The one window of every build and the GL state that never changes afterwards.
#include "shell.h"

#include <GL/freeglut.h>

void openWindow(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(540, 420);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("ORVANTE - Proyecto TX61R");
}

void fixedState() {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
}
