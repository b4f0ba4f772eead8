// The program under test, linked in process over the recording layer: its own entry file, so that
// a test runs the program's real start-up (runProgram).
#pragma once
#include "program.h"
#include "start.h"

namespace program {

// Runs the program's main from the folder that holds the stage images: banner, window, fixed
// state, images and the first step where the program takes one, up to the main loop, which the
// recording layer returns from at once. The recording is cleared before and after.
void runMain();

// The pose records as they stand.
Pose pose();

} // namespace program
