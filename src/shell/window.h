// The start-up pieces that talk to GL and GLUT: the one window, the GL state set once, and the
// stage images. The rest of src/shell calls neither.
#pragma once
#include "programs.h"
#include "state.h"

// The window of kWindow (programs.h), double-buffered RGB with depth.
// argc and argv go to glutInit unchanged. Natively, a program that cannot open its X display
// says in one line on standard error that it needs one and how to run it headless, and ends
// with status 1.
void openWindow(int* argc, char** argv);

// The GL state that never changes afterwards: lighting with light 0, depth test, smooth shading,
// and, where the program is textured, 2D texturing and cuadri's faces with texture coordinates.
void fixedState(bool textured);

// Registers `display`, takes the first step of `walk` where `first` asks for it, registers
// `keyboard` and enters the toolkit's main loop, which never returns but under a stand-in GL.
void runMainLoop(FirstFrame first, void (*display)(), void (*keyboard)(unsigned char, int, int),
                 void (*walk)());

// kendo_scene's start-up after the window: loads the stage images into `slots` in order, each
// tested before the next is tried. A missing or unacceptable image ends the program with status 1
// ("Error cargando textura"); one that cannot be read leaves its slot untextured. Then sets the
// perspective correction hint.
void loadStageImages(const char* const files[4], Textura slots[4]);
