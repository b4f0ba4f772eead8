// kendo_scene: the full program. The swordsman in a textured dojo that opens onto a garden with a
// gate, under the stage's lights; he turns, walks, runs and strikes shomen uchi, the camera orbits
// and zooms around him, and he is held inside the dojo and the garden. Its records are kScene's
// (programs.h).
#include "banner.h"
#include "console.h"
#include "figure.h"
#include "frame.h"
#include "keys.h"
#include "program.h"
#include "programs.h"
#include "scene.h"
#include "steps.h"
#include "window.h"

#include <cstdlib>

// The scene state as it stands before main: the programs' fixed globals, which the shared
// machinery reads and writes by name (state.h).
float r = kScene.start->r;
float cerca = kScene.start->cerca;
float ratioxy = kScene.start->ratioxy;
float fov = kScene.start->fov;
int wiref = kScene.start->wiref;
int luz = kScene.start->luz;
float espad_int = kScene.start->phase;
float SX, SY, SZ, SANG, SVY;
float piernas[4], der[4], izq[4];
Textura texturas[4];

// The motion: walk, run and strike, from the shared gait phase; each generator is its motion
// pressed on the spot, and the motion keys press the motions (motions.h).
void espad() {
    pressPlaced(onTheSpot(*kScene.motions->walk));
}
void espad2() {
    pressPlaced(onTheSpot(*kScene.motions->run));
}
void shomen_uchi() {
    pressPlaced(onTheSpot(*kScene.motions->strike));
}

// The state the keys act on (keys.h), read from the globals and written back.
SceneState sceneState() {
    return {r, cerca, wiref, luz, placedState()};
}
void storeScene(const SceneState& s) {
    r = s.r, cerca = s.cerca, wiref = s.wiref, luz = s.luz;
    storePlaced(s.figure);
}

// The figure, lifted above his position and turned to his heading.
void orvante() {
    drawPlacedFigure(*kScene.style);
}

// A frame: the camera follows the figure and bobs with him, the lights, the stage, then the
// figure without an image.
void display() {
    beginFrame(kScene.projection, chase(*kScene.chase, SX, SY, SZ, SANG, r, cerca, SVY));
    setLights(kScene.lights, kScene.extra, luz);
    drawStage();
    noTexture();
    orvante();
    endFrame();
}

// A key: its action, then the frame; a press that left the dojo and the garden is drawn, then
// taken back (only the position: the pose keeps its step).
void especial(unsigned char key, int, int) {
    const KeyPress k = pressKey(*kScene.keys, sceneState(), key);
    if (k.quit) std::exit(0);
    storeScene(k.shown);
    display();
    storeScene(k.after);
}

int runProgram(int argc, char** argv) {
    startShared(*kScene.start);
    startPlaced(*kScene.start);
    startLight(*kScene.start);
    startScene(*kScene.start);
    guardConsole();
    printBanner(*kScene.banner);
    openWindow(&argc, argv);
    fixedState(kScene.textured);
    loadStageImages(kStageImages, texturas);
    runMainLoop(kScene.first, display, especial, espad);
    return 0;
}
