// The GL and GLU entry points the programs call, as one table of function pointers, so that one
// recorded stream plays into the real libGL and into the layer's entry points alike.
#pragma once
#include "glrec.h"

#include <GL/gl.h>

namespace gl11_test {

struct GlApi {
    void (*Begin)(GLenum);
    void (*End)();
    void (*Normal3f)(GLfloat, GLfloat, GLfloat);
    void (*TexCoord2f)(GLfloat, GLfloat);
    void (*Vertex3f)(GLfloat, GLfloat, GLfloat);
    void (*Materialfv)(GLenum, GLenum, const GLfloat*);
    void (*Lightfv)(GLenum, GLenum, const GLfloat*);
    void (*Enable)(GLenum);
    void (*Disable)(GLenum);
    void (*BindTexture)(GLenum, GLuint);
    void (*GenTextures)(GLsizei, GLuint*);
    void (*TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                       const GLvoid*);
    void (*TexParameterf)(GLenum, GLenum, GLfloat);
    void (*PixelStorei)(GLenum, GLint);
    void (*MatrixMode)(GLenum);
    void (*PushMatrix)();
    void (*PopMatrix)();
    void (*LoadIdentity)();
    void (*Translatef)(GLfloat, GLfloat, GLfloat);
    void (*Rotatef)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*Clear)(GLbitfield);
    void (*Flush)();
    void (*ShadeModel)(GLenum);
    void (*Hint)(GLenum, GLenum);
    void (*Perspective)(GLdouble, GLdouble, GLdouble, GLdouble);
    void (*LookAt)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                   GLdouble);
};

// The system's libGL and libGLU.
GlApi realGl();
// The layer's entry points (entry.cpp built with GL11_PREFIXED).
GlApi layerGl();

// Plays one recorded call. The toolkit's calls (window, callbacks, swap) are not GL and are
// skipped; a GL call the table has no entry for throws std::runtime_error, so that a call new
// to the programs cannot pass unnoticed.
void replay(const glrec::Call& c, const GlApi& gl);

} // namespace gl11_test
