// Step generators: each advances the program's shared phase espad_int and rewrites the pose
// records (and SVY where the program has it) from that phase alone. They never draw. Each program
// defines its generators as one call of a step below with its constants.
#pragma once
#include "gait.h"

void espad();       // walk
void espad2();      // run (kendo_scene, kendo_plain)
void shomen_uchi(); // strike (kendo_scene, kendo_plain)

// One step of a program with a float phase and a bob (kendo_scene, kendo_plain): every slot of
// piernas, der and izq and SVY are written.
void stepPlaced(const GaitConst& g);
// One step of a program with an integer phase (kendo_poser): the legs only.
void stepWhole(const GaitConst& g);
