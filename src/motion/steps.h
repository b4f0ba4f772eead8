// Step generators: each advances the build's shared phase espad_int and rewrites the pose
// records (and SVY where the build has it) from that phase alone. They never draw.
#pragma once
#include "gait.h"

void espad();       // walk
void espad2();      // run (kendo_scene, kendo_plain)
void shomen_uchi(); // strike (kendo_scene, kendo_plain)

// One step of a generator in a build with a float phase and a bob (kendo_scene, kendo_plain).
void stepPlaced(const GaitConst& g);
