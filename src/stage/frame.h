// The frame of each program and the scenery it draws. This folder calls GL (camera.h excepted,
// which is arithmetic); each program's display is a short sequence of these calls.
#pragma once
#include "camera.h"
#include "images.h"
#include "state.h"

// Clears colour and depth, then pushes and sets the projection (gluPerspective with fov and
// ratioxy) and the camera.
void beginFrame(const Projection& p, const LookAt& camera);
// Binds texture name 0, so that what follows is drawn without an image.
void noTexture();
// Pops the camera and the projection (the projection matrix stays selected), flushes and swaps.
void endFrame();

// A lamp's values; positions are given after the camera, so fixed in world space.
struct Lamp {
    unsigned id; // GL_LIGHT0 + n
    float position[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
};

// kendo_scene's lights: lamps 0 to 2 in every frame, their ambient raised to `bright` while the
// extra lighting is on, and the extra lamp only then (switched off again when it goes off).
struct Lighting {
    Lamp lamps[3];
    float bright[4];
    Lamp extra;
};
extern const Lighting kSceneLights;
void setLights(const Lighting& l, int luz);

// A plain room: faces with a colour (or the colour in force), a normal and four corners.
struct RoomFace {
    bool paint;
    float colour[3];
    float normal[3];
    Point c[4];
};
struct Room {
    const RoomFace* faces;
    int count;
};
// kendo_plain's room: the floor and four walls. kendo_poser's: the same walls, no floor. The walls
// at z = 8 and x = 8 keep their upward-leaning normals: they are lit like the floor.
extern const Room kPlainRoom, kPoserRoom;
void drawRoom(const Room& room);

// The dojo, the garden beyond its open side and the gate; ends with texture name 0 bound.
void drawStage();
