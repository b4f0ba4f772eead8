// The shapes drawn: each emits the corners shapes.h computes, in blocks of the draw mode.
#include "draw.h"

#include "prims.h"

namespace {

// Sends computed corners to GL as immediate-mode blocks. The swept body and both tubes get
// finished corners from shapes and pass them to block, while cuadri goes straight to face, which
// sets no normal. Both ask mode for each block, so a change of wiref shows from the next block on.
bool texCoords = false;

} // namespace

namespace draw {

GLenum mode() {
    return wiref > 0 ? GL_LINE_STRIP : GL_QUADS;
}

void face(const Point* const c[4], const GLfloat (*st)[2]) {
    glBegin(mode());
    for (int i = 0; i < 4; ++i) {
        if (st) glTexCoord2f(st[i][0], st[i][1]);
        glVertex3f(c[i]->x, c[i]->y, c[i]->z);
    }
    glEnd();
}

void block(const shapes::Corner* c, int n) {
    glBegin(mode());
    for (const shapes::Corner* e = c + n; c != e; ++c) {
        // The normal comes first because glVertex3f captures the current one.
        NorM(c->normal.x, c->normal.y, c->normal.z);
        glVertex3f(c->vertex.x, c->vertex.y, c->vertex.z);
    }
    glEnd();
}

} // namespace draw

void faceTexCoords(bool on) {
    texCoords = on;
}

void cuadri(const Point* c1, const Point* c2, const Point* c3, const Point* c4) {
    const Point* const c[4] = {c1, c2, c3, c4};
    draw::face(c, texCoords ? shapes::kQuadTexCoords : nullptr);
}

void grosbig(const Point* A, const Point* B, float R, float p, float q, float k) {
    const shapes::Body body = shapes::sweptBody(*A, *B, R, p, q, k);
    // Four separate blocks of 24 corners, so in line mode no strip joins two bands.
    for (const shapes::Band& band : body.bands)
        draw::block(band.corners, shapes::kCornersPerBand);
}

void conang(const Point* A, const Point* B, const Point* U, float r0, float r1, float c) {
    const shapes::Tube tube = shapes::roundTube(*A, *B, *U, r0, r1, c);
    // Only the sides built hold corners: six give 24, seven give 28.
    draw::block(tube.corners, shapes::kCornersPerSide * tube.sides);
}

void congral(const Point* A, const Point* B, const Point* U, float a0, float b0, float a1,
             float b1) {
    const shapes::Band band = shapes::ellipticTube(*A, *B, *U, a0, b0, a1, b1);
    draw::block(band.corners, shapes::kCornersPerBand);
}
