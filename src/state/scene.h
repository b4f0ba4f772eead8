// State that only kendo_scene has: the extra lighting switch and the four stage textures.
#pragma once
#include "lighting.h"
#include "placed.h"

extern Textura texturas[4];
