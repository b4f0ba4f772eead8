// GL side of the primitives (this folder only): the draw mode, one face, one block of corners.
#pragma once
#include "shapes.h"

#include <GL/gl.h>

namespace draw {

// GL_QUADS while wiref is -1 (filled), GL_LINE_STRIP while it is 1 (outlines).
GLenum mode();

// One glBegin/glEnd face through c[0..3], each corner preceded by its texture coordinate st[i]
// when st is given.
void face(const Point* const c[4], const GLfloat (*st)[2]);

// One glBegin/glEnd block of n corners, each NorM of its normal, then its vertex.
void block(const shapes::Corner* c, int n);

} // namespace draw
