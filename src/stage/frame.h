// The frame of each program and the scenery it draws. This folder calls GL (camera.h and
// scenery.h excepted, which are arithmetic and data); each program's display is a short
// sequence of these calls.
#pragma once
#include "camera.h"
#include "images.h"
#include "scenery.h"
#include "state.h"

// Clears colour and depth, then pushes and sets the projection (gluPerspective with fov and
// ratioxy) and the camera.
void beginFrame(const Projection& p, const LookAt& camera);
// Binds texture name 0, so that what follows is drawn without an image.
void noTexture();
// Pops the camera and the projection (the projection matrix stays selected), flushes and swaps.
void endFrame();

// The program's lamps and its extra lighting (scenery.h) as the switch luz stands; either may be
// null (no lamps of its own: GL's light 0 as it starts; no extra lighting).
void setLights(const Lighting* lamps, const ExtraLighting* extra, int luz);

// A plain room (scenery.h).
void drawRoom(const Room& room);

// The dojo, the garden beyond its open side and the gate; ends with texture name 0 bound.
void drawStage();
