// The counting GL's entry points: the ones the programs' drawing code calls.
#include "nullgl.h"
#include "glrec.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdarg>

namespace nullgl {

namespace {
// Gates count(): while it is false, a counted entry point tests this flag and returns, leaving the
// tally alone.
bool counting = false;
Counts tally;
} // namespace

void startCounting() {
    // Zeroing first keeps one run's figures out of the next, since stopCounting() leaves the tally
    // in place.
    tally = {};
    counting = true;
}

// Hands back a copy, so a later run can't alter figures already taken. A second call with no start
// between gives the same numbers again.
Counts stopCounting() {
    counting = false;
    return tally;
}

// The pointer to member picks which total rises besides calls; null means calls alone. A glBegin,
// three glVertex3f and a glEnd give calls 5, vertices 3, blocks 1.
void count(long Counts::*what) {
    if (!counting) return;
    ++tally.calls;
    if (what) ++(tally.*what);
}

} // namespace nullgl

using nullgl::count;
using nullgl::Counts;

extern "C" {

void glBegin(GLenum) {
    // The block is counted here and not in glEnd, so a pair makes one block but two calls.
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

// Start-up: the programs' own main runs into this GL; the main loop returns at once.
void glShadeModel(GLenum) {}
void glHint(GLenum, GLenum) {}
void glPixelStorei(GLenum, GLint) {}
// Names run on across calls and never start at 0, which GL keeps for the default texture: asking
// for 2 and then 1 gives 1, 2 and then 3. With n zero or negative nothing is written.
void glGenTextures(GLsizei n, GLuint* names) {
    static GLuint next = 1;
    for (GLsizei i = 0; i < n; ++i)
        names[i] = next++;
}
void glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}
void glTexParameterf(GLenum, GLenum, GLfloat) {}
// The loader asks for the largest texture: the recording layer's answer, so that start-up goes
// the same way in both.
void glGetIntegerv(GLenum pname, GLint* params) {
    // For another pname *params stays as the caller left it.
    if (pname == GL_MAX_TEXTURE_SIZE) *params = glrec::kMaxTextureSize;
}
void glutInitErrorFunc(void (*)(const char*, va_list)) {}
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int, int) {}
void glutInitWindowPosition(int, int) {}
int glutCreateWindow(const char*) {
    return 1;
}
void glutDisplayFunc(void (*)()) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutMainLoop() {}

} // extern "C"
