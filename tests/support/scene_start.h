// Puts kendo_scene's state back where the program starts: initial values, then the one walk step
// of start-up. Texture slots get distinct names so tests can tell the bindings apart.
#pragma once
#include "scene.h"
#include "steps.h"

inline void startScene() {
    r = 0.5f;
    cerca = 4;
    SX = SY = SZ = SANG = SVY = 0;
    luz = -1;
    wiref = -1;
    espad_int = 40;
    espad();
    for (int i = 0; i < 4; ++i)
        texturas[i].id = 11 + i;
}
