// State of the builds whose figure has a position, heading and bob (kendo_scene, kendo_plain).
#pragma once
#include "state.h"

extern float espad_int;  // gait phase, 0 to 80 after each step
extern float SX, SY, SZ; // figure position, world units
extern float SANG;       // heading, radians; 0 faces world +z
extern float SVY;        // vertical bob written by the step generators
