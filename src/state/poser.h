// State that only kendo_poser has: an integer gait phase.
#pragma once
#include "state.h"

extern int espad_int; // gait phase, 0 to 80 after each step
