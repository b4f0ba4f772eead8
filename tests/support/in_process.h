// The program under test, linked in process over the recording layer: its own entry file, so that
// a test runs the program's real start-up (runProgram).
#pragma once
#include "keys.h"
#include "program.h"
#include "start.h"

namespace program {

// Runs the program's main from the folder that holds the stage images: the state from the
// program's start record, banner, window, fixed state, images and the first step where the
// program takes one, up to the main loop, which the recording layer returns from at once. The
// recording is cleared before and after. Every test that starts the program starts here.
void runMain();

// The pose records as they stand.
Pose pose();

// Whether a start after every key of `keys` (but "q"), each pressed a few times, draws the first
// frame of a start before them again, call for call: every global the frame reads is put back
// from the start record, so a global added to the state is covered as soon as it is drawn.
bool startsAfresh(const KeyMap& keys);

} // namespace program
