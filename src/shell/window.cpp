// The window and the GL state set once at start-up.
#include "window.h"
#include "callbacks.h"
#include "steps.h"

#include <GL/freeglut.h>

void openWindow(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(540, 420);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("ORVANTE - Proyecto TX61R");
}

void runMainLoop(FirstFrame first) {
    glutDisplayFunc(display);
    if (first == FirstFrame::AfterAWalkStep) espad();
    glutKeyboardFunc(especial);
    glutMainLoop();
}

void fixedState(bool textured) {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    if (textured) glEnable(GL_TEXTURE_2D);
}
