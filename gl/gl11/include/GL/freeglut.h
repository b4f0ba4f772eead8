// The freeglut header the programs include, for the web build: emscripten's GLUT has the
// standard part of freeglut's interface (freeglut_std.h) and nothing the programs need beyond it.
#pragma once
#include <GL/freeglut_std.h>
