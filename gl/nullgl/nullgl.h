// A GL that only counts: linked in place of libGL, libGLU and glutSwapBuffers, it shows what
// generating a frame costs when nothing is recorded or drawn.
#pragma once

namespace nullgl {

struct Counts {
    long calls, vertices, normals, blocks;
};

// Counting is off by default, so that the timed frames pay for a call and nothing more.
void startCounting();
Counts stopCounting();

} // namespace nullgl
