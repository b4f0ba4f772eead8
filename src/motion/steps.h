// One step of a generator: it advances the program's shared phase espad_int and rewrites the pose
// records (and SVY where the program has it) from that phase alone, and never draws. Each program
// defines its generators (espad, espad2, shomen_uchi) as one call of a step below with its
// constants.
#pragma once
#include "gait.h"

// One step of a program with a float phase and a bob (kendo_scene, kendo_plain): every slot of
// piernas, der and izq and SVY are written.
void stepPlaced(const GaitConst& g);
// One step of a program with an integer phase (kendo_poser): the legs only.
void stepWhole(const GaitConst& g);
