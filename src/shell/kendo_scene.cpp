// kendo_scene: the swordsman in a textured dojo that opens onto a garden with a gate, under four
// lights. He turns, walks, runs and strikes shomen uchi; the camera orbits and zooms around him;
// he is held inside the dojo and the garden.
#include "banner.h"
#include "bounds.h"
#include "callbacks.h"
#include "console.h"
#include "figure.h"
#include "frame.h"
#include "keys.h"
#include "scene.h"
#include "start.h"
#include "steps.h"
#include "window.h"

// The scene state, as it stands before main.
float r = kSceneStart.r;
float cerca = kSceneStart.cerca;
float ratioxy = kSceneStart.ratioxy;
float fov = kSceneStart.fov;
int wiref = kSceneStart.wiref;
int luz = kSceneStart.luz;
float espad_int = kSceneStart.phase;
float SX, SY, SZ, SANG, SVY;
float piernas[4], der[4], izq[4];
Textura texturas[4];

// The motion: walk, run and strike, from the shared gait phase.
void espad() {
    stepPlaced(*kSceneGaits.walk);
}
void espad2() {
    stepPlaced(*kSceneGaits.run);
}
void shomen_uchi() {
    stepPlaced(*kSceneGaits.strike);
}

// The figure, lifted 0.1 above his position and turned to his heading.
void orvante() {
    drawPlacedFigure(kSceneFigure);
}

// A frame: the camera follows the figure and bobs with him, four lights, the stage, then the
// figure without an image.
void display() {
    beginFrame(kSceneProjection, chase(kSceneCamera, SX, SY, SZ, SANG, r, cerca, SVY));
    setLights(kSceneLights, luz);
    drawStage();
    noTexture();
    orvante();
    endFrame();
}

// A key: its action, then the frame; a step that left the dojo and the garden is drawn, then
// taken back (only the position: the pose keeps its step).
void especial(unsigned char key, int, int) {
    const float savedX = SX, savedZ = SZ;
    const KeyRow* k = findKey(kSceneKeys, key);
    if (k && !commonKey(*k) && !figureKey(*k)) lightKey(*k);
    clampCerca();
    display();
    if (invalido(SX, SZ)) {
        SX = savedX;
        SZ = savedZ;
    }
}

int main(int argc, char** argv) {
    guardConsole();
    printBanner(kSceneBanner);
    openWindow(&argc, argv);
    fixedState(true);
    loadStageImages(kStageImages, texturas);
    runMainLoop(FirstFrame::AfterAWalkStep);
    return 0;
}
