// Opening and closing a frame.
#include "frame.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

// Leaves both matrix stacks one level deeper and modelview selected, so each call needs its
// endFrame.
void beginFrame(const Projection& p, const LookAt& camera) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fov, ratioxy, p.nearPlane, p.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // gluLookAt multiplies the current matrix, so it has to start from the identity.
    glLoadIdentity();
    const double* e = camera.eye;
    const double* c = camera.centre;
    gluLookAt(e[0], e[1], e[2], c[0], c[1], c[2], 0, 1, 0);
}

void noTexture() {
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The first pop removes the camera only while modelview is still the selected mode, as beginFrame
// left it.
void endFrame() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    glutSwapBuffers();
}
