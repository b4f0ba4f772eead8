// The plain room of kendo_plain and kendo_poser. The walls at z = 8 and x = 8 keep their
// upward-leaning normals: they are lit like the floor, which is how these rooms look.
#include "frame.h"
#include "prims.h"

namespace {

struct Face {
    bool paint;
    float colour[3];
    float normal[3];
    Point c[4];
};

const Face kRoom[5] = {
    {true, {0.4f, 0.3f, 0}, {0, 1, 0}, {{-8, -2, -8}, {8, -2, -8}, {8, -2, 8}, {-8, -2, 8}}},
    {true, {0.1f, 0.15f, 0.1f}, {0, 0, 1}, {{-8, 2, -8}, {8, 2, -8}, {8, -2, -8}, {-8, -2, -8}}},
    {false, {}, {1, 0, 0}, {{-8, 2, -8}, {-8, 2, 8}, {-8, -2, 8}, {-8, -2, -8}}},
    {true, {0.15f, 0.1f, 0.1f}, {0, 1, 0}, {{8, 2, 8}, {-8, 2, 8}, {-8, -2, 8}, {8, -2, 8}}},
    {false, {}, {-1, 1, 0}, {{8, 2, 8}, {8, 2, -8}, {8, -2, -8}, {8, -2, 8}}},
};

} // namespace

void drawRoom(int firstFace) {
    for (int i = firstFace; i < 5; ++i) {
        const Face& f = kRoom[i];
        if (f.paint) MatC(f.colour[0], f.colour[1], f.colour[2]);
        NorM(f.normal[0], f.normal[1], f.normal[2]);
        cuadri(&f.c[0], &f.c[1], &f.c[2], &f.c[3]);
    }
}
