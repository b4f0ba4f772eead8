// What every entry file defines, each for its own program, and nothing else does: its start-up,
// its generators, its figure and its two callbacks. No library calls them: the entry file hands
// them to the shared start-up and key actions (window.h, keys.h). main.cpp's main calls
// runProgram, and the tests and benchmarks call these in process, with the program linked over a
// stand-in GL.
#pragma once

// The program's whole start-up: the scene state put at its start record's values (as it stands
// before main, so that a test can run it again in process), the banner, the window, the fixed
// state and the toolkit's main loop, which returns only under a stand-in GL.
int runProgram(int argc, char** argv);

void espad();       // walk
void espad2();      // run (kendo_scene, kendo_plain)
void shomen_uchi(); // strike (kendo_scene, kendo_plain)

// The program's figure, drawn from the scene state.
void orvante();

// Draws one frame from the scene state and shows it.
void display();
// The keyboard callback: the key's action, the clamp of cerca, then one frame.
void especial(unsigned char key, int x, int y);
