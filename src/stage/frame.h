// The frame of each build (projection, camera, lights, scenery, figure, swap) and the pieces of
// it the builds share. This folder, the primitives, the figure and the texture upload are the
// only code that calls GL.
#pragma once
#include "state.h"

// The build's display callback; the keyboard handler also calls it after every key.
void display();

// Clears, then pushes and sets the projection and the camera (gluLookAt, up +y).
void frameBegin(double nearPlane, double farPlane, const double eye[3], const double centre[3]);
// Pops the camera and the projection, flushes and swaps.
void frameEnd();

// The plain room: five faces, floor first. kendo_plain draws all of them, kendo_poser the four
// walls (from face 1).
void drawRoom(int firstFace);

// kendo_scene's dojo, garden and gate; ends with texture name 0 bound.
void drawStage();
