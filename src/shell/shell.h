// Keyboard handling and start-up pieces shared by the three programs.
#pragma once

// The build's keyboard callback: applies the key, clamps cerca, draws the frame.
void especial(unsigned char key, int x, int y);
// kendo_scene's walkable region: 0 inside the dojo or the garden, 1 outside.
int invalido(double x, double z);

// Camera keys of every build: "x", "z" orbit, "s", "a" zoom. True when the key acted.
bool cameraKey(unsigned char key);
// Keeps cerca within 0.75 to 30.
void clampCerca();
// Figure keys of the placed builds: space, "b", "m", "n", "h", "j". True when the key acted.
bool figureKey(unsigned char key);

// The thirteen banner lines; lines 9 to 12 are the build's own. Flushed at once.
void printBanner(const char* const ownLines[4]);
// Window of every build: 540 by 420 at (100, 100), double-buffered RGB with depth.
void openWindow(int* argc, char** argv);
// The fixed GL state every build sets once: lighting with light 0, depth test, smooth shading.
void fixedState();
