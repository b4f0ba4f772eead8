// The counting GL's entry points: the ones the programs' drawing code calls.
#include "nullgl.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

namespace nullgl {

namespace {
// Defines GL, GLU and GLUT entry points that draw nothing and only report to count. Calls are
// tallied between startCounting and stopCounting and ignored outside them. The switch and the
// tally are plain globals without locking, so counting belongs on one thread.
bool counting = false;
Counts tally;
} // namespace

void startCounting() {
    // Cleared first, so each counting span starts from zero.
    tally = {};
    counting = true;
}

Counts stopCounting() {
    counting = false;
    return tally;
}

// `what` picks the field to raise besides the total; null means the total alone. Begin, one
// normal, one vertex and End give calls 4, blocks 1, normals 1, vertices 1.
void count(long Counts::*what) {
    if (!counting) return;
    ++tally.calls;
    if (what) ++(tally.*what);
}

} // namespace nullgl

using nullgl::count;
using nullgl::Counts;

extern "C" {

// C linkage and the headers' exact signatures let callers link to these definitions.
void glBegin(GLenum) {
    count(&Counts::blocks);
}
void glEnd() {
    count(nullptr);
}
void glNormal3f(GLfloat, GLfloat, GLfloat) {
    count(&Counts::normals);
}
void glTexCoord2f(GLfloat, GLfloat) {
    count(nullptr);
}
void glVertex3f(GLfloat, GLfloat, GLfloat) {
    count(&Counts::vertices);
}
void glMaterialfv(GLenum, GLenum, const GLfloat*) {
    count(nullptr);
}
void glLightfv(GLenum, GLenum, const GLfloat*) {
    count(nullptr);
}
void glEnable(GLenum) {
    count(nullptr);
}
void glDisable(GLenum) {
    count(nullptr);
}
void glBindTexture(GLenum, GLuint) {
    count(nullptr);
}
void glMatrixMode(GLenum) {
    count(nullptr);
}
void glPushMatrix() {
    count(nullptr);
}
void glPopMatrix() {
    count(nullptr);
}
void glLoadIdentity() {
    count(nullptr);
}
void glTranslatef(GLfloat, GLfloat, GLfloat) {
    count(nullptr);
}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {
    count(nullptr);
}
void glClear(GLbitfield) {
    count(nullptr);
}
void glFlush() {
    count(nullptr);
}
void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {
    count(nullptr);
}
void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
               GLdouble) {
    count(nullptr);
}
void glutSwapBuffers() {
    count(nullptr);
}

} // extern "C"
