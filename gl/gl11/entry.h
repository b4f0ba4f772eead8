// The layer's C entry points: the GL and GLU calls the programs make, each handed to one Context.
// entry.cpp defines them under GL's own names for the browser (in place of libGL and libGLU),
// and, built with GL11_PREFIXED, under the names below, so that a native test can link them
// beside a real libGL and drive both alike.
#pragma once
#include "backend.h"
#include "context.h"

#include <GL/gl.h>

namespace gl11 {

// The context the entry points drive, made on first use over platformBackend().
Context& current();
// Starts over from GL's initial state (a new context over the same backend).
void restart();
// The drawing side of the entry points: WebGL in the browser (webgl.cpp); natively
// (native_backend.cpp), the one a test hands over with useBackend before its first GL call.
Backend& platformBackend();
void useBackend(Backend& b);

} // namespace gl11

extern "C" {
void gl11_glBegin(GLenum mode);
void gl11_glEnd();
void gl11_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void gl11_glTexCoord2f(GLfloat s, GLfloat t);
void gl11_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void gl11_glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void gl11_glLightfv(GLenum light, GLenum pname, const GLfloat* params);
void gl11_glEnable(GLenum cap);
void gl11_glDisable(GLenum cap);
void gl11_glBindTexture(GLenum target, GLuint texture);
void gl11_glGenTextures(GLsizei n, GLuint* textures);
void gl11_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                       GLsizei height, GLint border, GLenum format, GLenum type,
                       const GLvoid* pixels);
void gl11_glTexParameterf(GLenum target, GLenum pname, GLfloat param);
void gl11_glPixelStorei(GLenum pname, GLint param);
void gl11_glMatrixMode(GLenum mode);
void gl11_glPushMatrix();
void gl11_glPopMatrix();
void gl11_glLoadIdentity();
void gl11_glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void gl11_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void gl11_glClear(GLbitfield mask);
void gl11_glFlush();
void gl11_glShadeModel(GLenum mode);
void gl11_glHint(GLenum target, GLenum mode);
void gl11_glGetIntegerv(GLenum pname, GLint* params);
void gl11_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void gl11_gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                    GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
}
