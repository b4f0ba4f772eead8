// What the program itself draws, for the glTF tests to compare the asset with. The program's own
// start-up runs in process over the recording layer; its first frame is painted; then for each
// motion the figure is put back at the origin facing +z at the start of its cycle and the motion's
// key is pressed through one whole cycle (up to the press that wraps the phase) and once more.
// Written to OUT.json (each frame's blocks with the material, texture and mode in force, its
// lights and camera, the phase and the figure's position after each press, each motion's cycle
// start) and OUT.bin: every vertex as eight float32 (position and normal in world coordinates,
// the camera taken out of the modelview, and the texture coordinate), then the texels of every
// uploaded image.
#pragma once
#include <string>
#include <vector>

struct ProgramUnderTest {
    const char* name;
    int (*run)(int argc, char** argv); // the program's start-up, runProgram
    const char* folder;                // where the program finds its stage images
    struct Motion {
        std::string name;
        unsigned char key;
        double start; // the phase its cycle starts from
        int presses;  // the presses of one cycle
    };
    std::vector<Motion> motions;
    void (*toStart)(double phase); // the origin, facing +z, at that phase; the pose left as it is
    double (*phase)();             // the gait phase as it stands
    void (*place)(double at[3]);   // the figure's position as it stands (the origin if unplaced)
};

// The whole recording: usage `PROGRAM OUT [KEYS]`; 0 once both files are written. With KEYS, the
// key script's keys are pressed after the first frame, and the frame of the last of them is
// recorded ("keyed", the first frame without) before the motions, which start from there.
int recordReference(const ProgramUnderTest& p, int argc, char** argv);
