// Replaying recorded calls through a table of GL entry points: the real libGL's or the layer's.
#include "replay.h"

#include "entry.h"

#include <GL/glu.h>
#include <stdexcept>
#include <string>

namespace gl11_test {

// The initialisers are matched to GlApi's fields by position alone, so their order must be the
// order of declaration there. Several neighbours share a signature, such as Enable and Disable or
// PushMatrix and PopMatrix; swapping them would still compile and replay the wrong call.
GlApi realGl() {
    return {glBegin,       glEnd,        glNormal3f,      glTexCoord2f,  glVertex3f,
            glMaterialfv,  glLightfv,    glEnable,        glDisable,     glBindTexture,
            glGenTextures, glTexImage2D, glTexParameterf, glPixelStorei, glMatrixMode,
            glPushMatrix,  glPopMatrix,  glLoadIdentity,  glTranslatef,  glRotatef,
            glClear,       glFlush,      glShadeModel,    glHint,        gluPerspective,
            gluLookAt};
}

// Keeps the same field order as realGl, so that one recorded call reaches the matching entry point
// through either table. An entry added to GlApi has to be put at the same place in both.
GlApi layerGl() {
    return {gl11_glBegin,         gl11_glEnd,          gl11_glNormal3f,    gl11_glTexCoord2f,
            gl11_glVertex3f,      gl11_glMaterialfv,   gl11_glLightfv,     gl11_glEnable,
            gl11_glDisable,       gl11_glBindTexture,  gl11_glGenTextures, gl11_glTexImage2D,
            gl11_glTexParameterf, gl11_glPixelStorei,  gl11_glMatrixMode,  gl11_glPushMatrix,
            gl11_glPopMatrix,     gl11_glLoadIdentity, gl11_glTranslatef,  gl11_glRotatef,
            gl11_glClear,         gl11_glFlush,        gl11_glShadeModel,  gl11_glHint,
            gl11_gluPerspective,  gl11_gluLookAt};
}

namespace {

float f(const glrec::Call& c, int i) {
    return static_cast<float>(c.f[i]);
}

// Copies four values whatever the parameter; glMaterialfv and glLightfv read only as many as the
// parameter name calls for, one for GL_SHININESS and four for GL_POSITION.
void floats(const glrec::Call& c, GLfloat out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = f(c, i);
}

// The recording keeps an image's rows back to back; under any other unpack alignment the rows
// would have to be spaced out again, which the programs never need.
void image(const glrec::Call& c, const GlApi& gl) {
    const int width = static_cast<int>(c.f[0]), height = static_cast<int>(c.f[1]);
    const int alignment = static_cast<int>(c.f[5]);
    // Any format other than GL_RGB is counted as four bytes a pixel. The figure serves only the
    // padding check below.
    const int perPixel = c.e[2] == GL_RGB ? 3 : 4;
    // An RGB image 5 wide has rows of 15 bytes; under alignment 4 the remainder is 3, GL would
    // expect 16 bytes a row, and the call throws. At 64 wide, 192 bytes divide evenly and the
    // image goes through as it is.
    if ((width * perPixel) % alignment != 0)
        throw std::runtime_error("an image recorded with padded rows cannot be replayed");
    // With no recorded bytes the pointer is null, which in GL reserves the texture without filling
    // it.
    gl.TexImage2D(c.e[0], static_cast<GLint>(c.f[2]), static_cast<GLint>(c.e[1]), width, height,
                  static_cast<GLint>(c.f[3]), c.e[2], static_cast<GLenum>(c.f[4]),
                  c.bytes.empty() ? nullptr : c.bytes.data());
}

} // namespace

// Which slots of c.e and c.f count depends on c.op: enums, masks and texture names come from e,
// numeric arguments mostly from f. Nothing is remembered between calls, so the caller must play a
// stream in its recorded order.
void replay(const glrec::Call& c, const GlApi& gl) {
    using glrec::Op;
    GLfloat p[4];
    switch (c.op) {
    case Op::Begin:
        return gl.Begin(c.e[0]);
    case Op::End:
        return gl.End();
    case Op::Normal:
        return gl.Normal3f(f(c, 0), f(c, 1), f(c, 2));
    case Op::TexCoord:
        return gl.TexCoord2f(f(c, 0), f(c, 1));
    case Op::Vertex:
        return gl.Vertex3f(f(c, 0), f(c, 1), f(c, 2));
    case Op::Material:
        floats(c, p);
        return gl.Materialfv(c.e[0], c.e[1], p);
    case Op::Light:
        floats(c, p);
        return gl.Lightfv(c.e[0], c.e[1], p);
    case Op::Enable:
        return gl.Enable(c.e[0]);
    case Op::Disable:
        return gl.Disable(c.e[0]);
    case Op::BindTexture:
        return gl.BindTexture(c.e[0], c.e[1]);
    case Op::GenTextures: {
        GLuint names[16];
        const auto n = static_cast<GLsizei>(c.e[0]);
        // The upper bound keeps the call from writing past names; the lower one ensures that
        // names[0] is set before it is compared.
        if (n < 1 || n > 16) throw std::runtime_error("glGenTextures of " + std::to_string(n));
        gl.GenTextures(n, names);
        // The stream binds the names the recording gave out; both GLs must give the same.
        if (names[0] != c.e[1]) throw std::runtime_error("glGenTextures gave another name");
        return;
    }
    case Op::TexImage2D:
        return image(c, gl);
    case Op::TexParameter:
        return gl.TexParameterf(c.e[0], c.e[1], f(c, 0));
    case Op::PixelStore:
        // Passed on so that the alignment in force at a later TexImage2D is the recorded one that
        // image checks against.
        return gl.PixelStorei(c.e[0], static_cast<GLint>(c.e[1]));
    case Op::MatrixMode:
        return gl.MatrixMode(c.e[0]);
    case Op::PushMatrix:
        return gl.PushMatrix();
    case Op::PopMatrix:
        return gl.PopMatrix();
    case Op::LoadIdentity:
        return gl.LoadIdentity();
    case Op::Translate:
        return gl.Translatef(f(c, 0), f(c, 1), f(c, 2));
    case Op::Rotate:
        return gl.Rotatef(f(c, 0), f(c, 1), f(c, 2), f(c, 3));
    case Op::Clear:
        return gl.Clear(c.e[0]);
    case Op::Flush:
        return gl.Flush();
    case Op::ShadeModel:
        return gl.ShadeModel(c.e[0]);
    case Op::Hint:
        return gl.Hint(c.e[0], c.e[1]);
    case Op::Perspective:
        return gl.Perspective(c.f[0], c.f[1], c.f[2], c.f[3]);
    case Op::LookAt:
        return gl.LookAt(c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5], c.f[6], c.f[7], c.f[8]);
    // A swap draws nothing here; a caller that works frame by frame has to look for it itself, as
    // it has to create its own window.
    case Op::Swap:
    case Op::GlutInit:
    case Op::GlutDisplayMode:
    case Op::GlutWindowSize:
    case Op::GlutWindowPosition:
    case Op::GlutCreateWindow:
    case Op::GlutDisplayFunc:
    case Op::GlutKeyboardFunc:
    case Op::GlutMainLoop:
    case Op::GetInteger: // a query: what it gave was recorded, and changes nothing
        return;
    // A new GL operation needs a case above, and a field in GlApi with its entry in both tables if
    // it calls a new function.
    default:
        throw std::runtime_error(std::string("no replay for the recorded call ") +
                                 std::to_string(static_cast<int>(c.op)));
    }
}

} // namespace gl11_test
