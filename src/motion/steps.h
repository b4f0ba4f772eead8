// A press of a motion on a program's scene state: the globals read into press's record, pressed
// (press.h) and written back. Each program's generators (espad, espad2, shomen_uchi) and motion
// keys are calls of one of these with its motions.
#pragma once
#include "press.h"

// The programs with a float phase and a placed figure (kendo_scene, kendo_plain): the phase, SX,
// SZ, SANG, SVY, piernas, der and izq.
FigureState placedState();
void storePlaced(const FigureState& s);
// A press of m on that state.
void pressPlaced(const Motion& m);

// kendo_poser: an integer phase and the pose records; no place, heading or bob (zero in the
// state, never stored).
FigureState wholeState();
void storeWhole(const FigureState& s);
void pressWhole(const Motion& m);
