// The values each program's scene state starts from: the entry files initialise their globals
// from these records, their start-ups put the globals back at them, and the tools and tests read
// the same records.
#pragma once

// Angles in radians except fov (degrees); distances in world units.
struct Start {
    float r;       // camera angle
    float cerca;   // camera distance
    float ratioxy; // projection aspect
    float fov;     // vertical field of view
    int wiref;     // draw mode: -1 filled faces, 1 outlines
    float phase;   // gait phase espad_int (a whole number in kendo_poser)
    int luz;       // kendo_scene's extra lighting, -1 off; the other programs have none
};

inline constexpr Start kSceneStart = {0.5f, 4.0f, 1.5f, 65.0f, -1, 40.0f, -1};
inline constexpr Start kPlainStart = {0.5f, 5.0f, 1.5f, 55.0f, 1, 40.0f, 0};
inline constexpr Start kPoserStart = {0.5f, 5.0f, 1.5f, 50.0f, 1, 0.0f, 0};

// The three pose records at once.
struct Pose {
    float piernas[4], der[4], izq[4];
};

// The pose kendo_plain and kendo_poser stand in before the first key: the +x thigh lifted almost
// level with its shin hanging back, the der upper arm swung back and its forearm raised forward.
inline constexpr Pose kStandingPose = {
    {1.5f, -0.4f, 0.2f, -0.2f}, {-0.5f, 1.7f, 0.2f, -0.2f}, {0, 0, -0.2f, 0.2f}};

// Writes p into piernas, der and izq.
void storePose(const Pose& p);

// Every global of the scene state at its value before main, from the start record; a global the
// record does not name starts at 0. Each program's start-up first calls those for the globals it
// has: nothing for the program itself, and a fresh start for a test that runs it again in process.
void startShared(const Start& s); // state.h: the camera, the draw mode, the pose records
void startPlaced(const Start& s); // placed.h: the phase, the figure at the origin facing +z
void startPoser(const Start& s);  // poser.h: the whole-number phase
void startLight(const Start& s);  // lighting.h: the extra lighting switch
void startScene(const Start& s);  // scene.h: the stage images not loaded
