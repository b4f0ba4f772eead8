// kendo_scene in process: its state put back as it stood before main, then its own start-up.
#pragma once
#include "in_process.h"
#include "scene.h"

#include <cstdlib>

namespace program {

struct SceneState {
    float r, cerca, ratioxy, fov;
    int wiref, luz;
    float phase, SX, SY, SZ, SANG, SVY;
    Pose pose;
    Textura textures[4];
};

inline SceneState sceneNow() {
    SceneState s{r, cerca, ratioxy, fov, wiref, luz, espad_int, SX, SY, SZ, SANG, SVY, pose(), {}};
    for (int i = 0; i < 4; ++i)
        s.textures[i] = texturas[i];
    return s;
}

// Taken as the test starts, before any test code runs.
inline const SceneState kBeforeMain = sceneNow();

} // namespace program

// The program as it stands when its main loop begins: the first walk step taken, the stage
// images loaded (texture names 1 to 4 from the recording layer).
inline void startScene() {
    using program::kBeforeMain;
    for (Textura& t : texturas)
        std::free(t.datos); // the previous start's pixels
    r = kBeforeMain.r, cerca = kBeforeMain.cerca, ratioxy = kBeforeMain.ratioxy;
    fov = kBeforeMain.fov, wiref = kBeforeMain.wiref, luz = kBeforeMain.luz;
    espad_int = kBeforeMain.phase, SX = kBeforeMain.SX, SY = kBeforeMain.SY;
    SZ = kBeforeMain.SZ, SANG = kBeforeMain.SANG, SVY = kBeforeMain.SVY;
    storePose(kBeforeMain.pose);
    for (int i = 0; i < 4; ++i)
        texturas[i] = kBeforeMain.textures[i];
    program::runMain();
}
