// Every GL, GLU and GLUT entry point the programs call, once, with its parameter types. Each
// stand-in for the system's libraries implements every entry point of its kinds: the recording
// layer (glrec) and the null GL (nullgl) all three lists, the web layer (gl11) GL's and GLU's,
// over emscripten's own GLUT. gl/CMakeLists.txt links each stand-in alone against these lists,
// and tests/link each library of src/ alone against a GL made of them and nothing else, so an
// entry point a stand-in lacks, or a call the lists lack, stops the build.
//
// X(return type, name, parameter types)
#pragma once
#include <GL/gl.h>
#include <cstdarg>

#define KENDO_GL_ENTRY_POINTS(X)                                                                   \
    X(void, glBegin, (GLenum))                                                                     \
    X(void, glEnd, ())                                                                             \
    X(void, glNormal3f, (GLfloat, GLfloat, GLfloat))                                               \
    X(void, glTexCoord2f, (GLfloat, GLfloat))                                                      \
    X(void, glVertex3f, (GLfloat, GLfloat, GLfloat))                                               \
    X(void, glMaterialfv, (GLenum, GLenum, const GLfloat*))                                        \
    X(void, glLightfv, (GLenum, GLenum, const GLfloat*))                                           \
    X(void, glEnable, (GLenum))                                                                    \
    X(void, glDisable, (GLenum))                                                                   \
    X(void, glBindTexture, (GLenum, GLuint))                                                       \
    X(void, glGenTextures, (GLsizei, GLuint*))                                                     \
    X(void, glTexImage2D,                                                                          \
      (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*))              \
    X(void, glTexParameterf, (GLenum, GLenum, GLfloat))                                            \
    X(void, glPixelStorei, (GLenum, GLint))                                                        \
    X(void, glGetIntegerv, (GLenum, GLint*))                                                       \
    X(void, glMatrixMode, (GLenum))                                                                \
    X(void, glPushMatrix, ())                                                                      \
    X(void, glPopMatrix, ())                                                                       \
    X(void, glLoadIdentity, ())                                                                    \
    X(void, glTranslatef, (GLfloat, GLfloat, GLfloat))                                             \
    X(void, glRotatef, (GLfloat, GLfloat, GLfloat, GLfloat))                                       \
    X(void, glClear, (GLbitfield))                                                                 \
    X(void, glFlush, ())                                                                           \
    X(void, glShadeModel, (GLenum))                                                                \
    X(void, glHint, (GLenum, GLenum))

#define KENDO_GLU_ENTRY_POINTS(X)                                                                  \
    X(void, gluPerspective, (GLdouble, GLdouble, GLdouble, GLdouble))                              \
    X(void, gluLookAt,                                                                             \
      (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))

// glutInitErrorFunc is freeglut's; the web build, whose GLUT has none, does not call it.
#define KENDO_GLUT_ENTRY_POINTS(X)                                                                 \
    X(void, glutInitErrorFunc, (void (*)(const char*, va_list)))                                   \
    X(void, glutInit, (int*, char**))                                                              \
    X(void, glutInitDisplayMode, (unsigned int))                                                   \
    X(void, glutInitWindowSize, (int, int))                                                        \
    X(void, glutInitWindowPosition, (int, int))                                                    \
    X(int, glutCreateWindow, (const char*))                                                        \
    X(void, glutDisplayFunc, (void (*)()))                                                         \
    X(void, glutKeyboardFunc, (void (*)(unsigned char, int, int)))                                 \
    X(void, glutMainLoop, ())                                                                      \
    X(void, glutSwapBuffers, ())
