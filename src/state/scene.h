// State that only kendo_scene has: the extra lighting switch and the four stage textures.
#pragma once
#include "placed.h"

extern int luz; // extra lighting: 1 on, -1 off
extern Textura texturas[4];
