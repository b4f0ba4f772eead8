// cuadri of kendo_scene: every corner carries its texture coordinate for the stage's images.
#include "draw.h"
#include "prims.h"

void cuadri(const Point* c1, const Point* c2, const Point* c3, const Point* c4) {
    const Point* const c[4] = {c1, c2, c3, c4};
    draw::face(c, shapes::kQuadTexCoords);
}
