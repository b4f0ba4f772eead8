// The plain rooms of kendo_plain and kendo_poser.
#include "frame.h"
#include "prims.h"

namespace {

const RoomFace kFaces[5] = {
    {true, {0.4f, 0.3f, 0}, {0, 1, 0}, {{-8, -2, -8}, {8, -2, -8}, {8, -2, 8}, {-8, -2, 8}}},
    {true, {0.1f, 0.15f, 0.1f}, {0, 0, 1}, {{-8, 2, -8}, {8, 2, -8}, {8, -2, -8}, {-8, -2, -8}}},
    {false, {}, {1, 0, 0}, {{-8, 2, -8}, {-8, 2, 8}, {-8, -2, 8}, {-8, -2, -8}}},
    {true, {0.15f, 0.1f, 0.1f}, {0, 1, 0}, {{8, 2, 8}, {-8, 2, 8}, {-8, -2, 8}, {8, -2, 8}}},
    {false, {}, {-1, 1, 0}, {{8, 2, 8}, {8, 2, -8}, {8, -2, -8}, {8, -2, 8}}},
};

} // namespace

const Room kPlainRoom = {kFaces, 5};
const Room kPoserRoom = {kFaces + 1, 4};

void drawRoom(const Room& room) {
    for (int i = 0; i < room.count; ++i) {
        const RoomFace& f = room.faces[i];
        if (f.paint) MatC(f.colour[0], f.colour[1], f.colour[2]);
        NorM(f.normal[0], f.normal[1], f.normal[2]);
        cuadri(&f.c[0], &f.c[1], &f.c[2], &f.c[3]);
    }
}
