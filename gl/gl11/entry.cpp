// GL and GLU entry points of the layer over gl11::current(). GLU's perspective and camera are
// matrices multiplied in and a translation, as GLU itself does over GL.
#include "entry.h"

#include <GL/glu.h>
#include <memory>

#ifdef GL11_PREFIXED
// Under this macro GL11_ENTRY(glBegin) defines gl11_glBegin, so the layer can be linked beside a
// library that already defines glBegin; otherwise the plain GL names are exported.
#define GL11_ENTRY(name) gl11_##name
#else
#define GL11_ENTRY(name) name
#endif

namespace gl11 {

namespace {
// The one context behind all the entry points; null until the first current() or restart().
std::unique_ptr<Context> g_context;
}

// Created on first use, so no set-up call is needed. restart() destroys the object this reference
// names, which is why each entry point asks again and none keeps it.
Context& current() {
    if (!g_context) g_context = std::make_unique<Context>(platformBackend());
    return *g_context;
}

// All GL state returns to its defaults and texture names count from 1 again. Vertices and batches
// not yet submitted go with the old context, undrawn.
void restart() {
    g_context = std::make_unique<Context>(platformBackend());
}

} // namespace gl11

using gl11::current;

extern "C" {

void GL11_ENTRY(glBegin)(GLenum mode) {
    current().begin(mode);
}
void GL11_ENTRY(glEnd)() {
    current().end();
}
void GL11_ENTRY(glNormal3f)(GLfloat x, GLfloat y, GLfloat z) {
    current().normal(x, y, z);
}
void GL11_ENTRY(glTexCoord2f)(GLfloat s, GLfloat t) {
    current().texCoord(s, t);
}
void GL11_ENTRY(glVertex3f)(GLfloat x, GLfloat y, GLfloat z) {
    current().vertex(x, y, z);
}
// Reads one float for GL_SHININESS and four for the colours.
void GL11_ENTRY(glMaterialfv)(GLenum face, GLenum pname, const GLfloat* params) {
    current().material(face, pname, params);
}
// GL_POSITION is multiplied by the modelview as it stands at this call, so the camera must be set
// before the light is placed.
void GL11_ENTRY(glLightfv)(GLenum light, GLenum pname, const GLfloat* params) {
    current().light(light, pname, params);
}
void GL11_ENTRY(glEnable)(GLenum cap) {
    current().enable(cap, true);
}
void GL11_ENTRY(glDisable)(GLenum cap) {
    current().enable(cap, false);
}
void GL11_ENTRY(glBindTexture)(GLenum target, GLuint texture) {
    current().bindTexture(target, texture);
}
// Names already bound by hand are skipped: after glBindTexture of 1 in a new context, the first
// name given is 2.
void GL11_ENTRY(glGenTextures)(GLsizei n, GLuint* textures) {
    current().genTextures(n, textures);
}
void GL11_ENTRY(glTexImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                              GLsizei height, GLint border, GLenum format, GLenum type,
                              const GLvoid* pixels) {
    current().texImage2D(target, level, internalFormat, width, height, border, format, type,
                         pixels);
}
// The enum arrives as a float and is cast back to unsigned; values such as GL_LINEAR (9729) are
// exact in a float.
void GL11_ENTRY(glTexParameterf)(GLenum target, GLenum pname, GLfloat param) {
    current().texParameter(target, pname, param);
}
void GL11_ENTRY(glPixelStorei)(GLenum pname, GLint param) {
    current().pixelStore(pname, param);
}
void GL11_ENTRY(glMatrixMode)(GLenum mode) {
    current().matrixMode(mode);
}
void GL11_ENTRY(glPushMatrix)() {
    current().pushMatrix();
}
void GL11_ENTRY(glPopMatrix)() {
    current().popMatrix();
}
void GL11_ENTRY(glLoadIdentity)() {
    current().loadIdentity();
}
void GL11_ENTRY(glTranslatef)(GLfloat x, GLfloat y, GLfloat z) {
    current().translate(x, y, z);
}
void GL11_ENTRY(glRotatef)(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    current().rotate(angle, x, y, z);
}
void GL11_ENTRY(glClear)(GLbitfield mask) {
    current().clear(mask);
}
void GL11_ENTRY(glFlush)() {
    current().flush();
}
void GL11_ENTRY(glShadeModel)(GLenum mode) {
    current().shadeModel(mode);
}
// Hints leave the choice to the implementation; this one has a single way of doing everything,
// but a new hint is still a state change.
void GL11_ENTRY(glHint)(GLenum target, GLenum mode) {
    current().hint(target, mode);
}
void GL11_ENTRY(glGetIntegerv)(GLenum pname, GLint* params) {
    // The result is dropped: for a refused query *params keeps what the caller had there.
    current().integer(pname, params);
}

void GL11_ENTRY(gluPerspective)(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    gl11::Mat4 m;
    // When perspective() returns false the current matrix stays as it was.
    if (gl11::perspective(fovy, aspect, zNear, zFar, m)) current().multMatrix(m);
}
void GL11_ENTRY(gluLookAt)(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX,
                           GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY,
                           GLdouble upZ) {
    const double eye[3] = {eyeX, eyeY, eyeZ}, centre[3] = {centerX, centerY, centerZ},
                 up[3] = {upX, upY, upZ};
    // GL multiplies on the right, so the later translation reaches a vertex first: with the eye at
    // (0, 0, 5) looking at the origin, y up, the origin moves to (0, 0, -5) and is then rotated.
    // Swapping the calls would rotate about the wrong point.
    current().multMatrix(gl11::lookAtRotation(eye, centre, up));
    current().translate(static_cast<GLfloat>(-eyeX), static_cast<GLfloat>(-eyeY),
                        static_cast<GLfloat>(-eyeZ));
}

} // extern "C"
