// Scene state shared by all three programs: the shared types and the variables every build has.
// Angles are radians, distances world units. These globals, with those of placed.h, poser.h and
// scene.h, are the programs' fixed interface: the one thing the shared machinery reaches by name
// rather than as a parameter. Each program defines them in its entry file, from its start
// record (start.h).
#pragma once

struct Point {
    float x, y, z;
};

// One loaded texture; filled by cargarTGA. datos holds ancho * alto * bits/8 bytes in R, G, B(, A)
// order, or is null when the record owns no buffer.
struct Textura {
    unsigned char* datos;
    int bits;
    int ancho;
    int alto;
    unsigned int id;
};

extern float r;       // camera angle offset
extern float cerca;   // camera distance, kept within 0.75 to 30
extern float ratioxy; // projection aspect
extern float fov;     // vertical field of view, degrees
extern int wiref;     // draw mode: -1 filled faces, 1 outlines

// Pose records: absolute angles in figure space (radians).
extern float piernas[4]; // +x thigh, +x shin, -x thigh, -x shin
extern float der[4];     // arm at x = +0.5: swing, forearm pitch, sideways, forearm sideways
extern float izq[4];     // arm at x = -0.5, same slots
