// The plain rooms of kendo_plain and kendo_poser, drawn.
#include "frame.h"
#include "prims.h"

void drawRoom(const Room& room) {
    for (int i = 0; i < room.count; ++i) {
        const RoomFace& f = room.faces[i];
        if (f.paint) MatC(f.colour[0], f.colour[1], f.colour[2]);
        NorM(f.normal[0], f.normal[1], f.normal[2]);
        cuadri(&f.c[0], &f.c[1], &f.c[2], &f.c[3]);
    }
}
