// The swordsman's shapes drawn through the primitives, and the figure's placement in the world.
#include "figure.h"

#include "parts.h"
#include "prims.h"

#include <GL/gl.h>

namespace {

void draw(const Shape& s) {
    // A shape without paint sends no colour and relies on the one set before it, so the shapes
    // must be drawn in their stored order.
    if (s.paint) MatC(s.colour.r, s.colour.g, s.colour.b);
    switch (s.kind) {
    case Shape::Body:
        grosbig(&s.a, &s.b, s.v[0], s.v[1], s.v[2], s.v[3]);
        break;
    case Shape::Tube:
        conang(&s.a, &s.b, &kFigureFront, s.v[0], s.v[1], s.v[2]);
        break;
    case Shape::Oval:
        congral(&s.a, &s.b, &kFigureFront, s.v[0], s.v[1], s.v[2], s.v[3]);
        break;
    case Shape::Quad:
        NorM(s.face.n.x, s.face.n.y, s.face.n.z);
        cuadri(&s.face.c[0], &s.face.c[1], &s.face.c[2], &s.face.c[3]);
        break;
    }
}

} // namespace

void drawFigure(const FigureStyle& st, const float legs[4], const float right[4],
                const float left[4]) {
    const FigureShapes f = figureShapes(st, legs, right, left);
    for (int i = 0; i < f.count; ++i)
        draw(f.at[i]);
}

void placeFigure(float x, float y, float z, float heading) {
    // GL applies the last matrix first: the figure turns about its own origin and is then moved.
    // Swapped, the heading would swing its position round the world's origin. Nothing is pushed
    // here, so the caller restores the matrix.
    glTranslatef(x, y, z);
    glRotatef(headingDegrees(heading), 0, 1, 0);
}
