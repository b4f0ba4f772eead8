// Face, side and corner emission shared by cuadri and the shapes.
#include "trazo.h"

#include "prims.h"

namespace trazo {

GLenum modo() {
    return wiref > 0 ? GL_LINE_STRIP : GL_QUADS;
}

void cara(const Point* const c[4], const GLfloat (*st)[2]) {
    glBegin(modo());
    for (int i = 0; i < 4; ++i) {
        if (st) glTexCoord2f(st[i][0], st[i][1]);
        glVertex3f(c[i]->x, c[i]->y, c[i]->z);
    }
    glEnd();
}

static bool nulo(const Vec& v) {
    return static_cast<float>(v.x) == 0 && static_cast<float>(v.y) == 0 &&
           static_cast<float>(v.z) == 0;
}

// A corner at an end closed to a point has no offset to take its normal from: it borrows the
// offset of the edge's other end, or the radial direction when both ends are closed.
static void esquina(const Vec& centro, const Vec& off, const Vec& otro, const Vec& dir) {
    const Vec& n = !nulo(off) ? off : !nulo(otro) ? otro : dir;
    NorM(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
    const Vec v = centro + off;
    glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

void lado(const Vec& c0, const Vec& c1, const Vec& o0a, const Vec& o1a, const Vec& o1b,
          const Vec& o0b, const Vec& da, const Vec& db) {
    esquina(c0, o0a, o1a, da);
    esquina(c1, o1a, o0a, da);
    esquina(c1, o1b, o0b, db);
    esquina(c0, o0b, o1b, db);
}

} // namespace trazo
