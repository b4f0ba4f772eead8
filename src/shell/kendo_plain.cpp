// kendo_plain: the untextured swordsman in a plain box room, drawn in outlines or filled
// surfaces. He turns, walks, runs and strikes as in kendo_scene, with his own run and strike, and
// nothing stops him at the walls. Its records are kPlain's (programs.h).
#include "banner.h"
#include "console.h"
#include "figure.h"
#include "frame.h"
#include "keys.h"
#include "placed.h"
#include "program.h"
#include "programs.h"
#include "steps.h"
#include "window.h"

#include <cstdlib>

// The scene state as it stands before main: the programs' fixed globals, which the shared
// machinery reads and writes by name (state.h).
float r = kPlain.start->r;
float cerca = kPlain.start->cerca;
float ratioxy = kPlain.start->ratioxy;
float fov = kPlain.start->fov;
int wiref = kPlain.start->wiref;
float espad_int = kPlain.start->phase;
float SX, SY, SZ, SANG, SVY;
float piernas[4], der[4], izq[4];

// The motion: kendo_scene's walk, this program's run and strike; each generator is its motion
// pressed on the spot, and the motion keys press the motions (motions.h).
void espad() {
    pressPlaced(onTheSpot(*kPlain.motions->walk));
}
void espad2() {
    pressPlaced(onTheSpot(*kPlain.motions->run));
}
void shomen_uchi() {
    pressPlaced(onTheSpot(*kPlain.motions->strike));
}

// The state the keys act on (keys.h), read from the globals and written back.
SceneState sceneState() {
    return {r, cerca, wiref, 0, placedState()};
}
void storeScene(const SceneState& s) {
    r = s.r, cerca = s.cerca, wiref = s.wiref;
    storePlaced(s.figure);
}

// The figure at his position, turned to his heading.
void orvante() {
    drawPlacedFigure(*kPlain.style);
}

// A frame: the camera follows the figure without his bob, the room, the figure. No light is set:
// light 0 keeps its defaults, fixed to the eye.
void display() {
    beginFrame(kPlain.projection, chase(*kPlain.chase, SX, SY, SZ, SANG, r, cerca, SVY));
    drawRoom(*kPlain.room);
    orvante();
    endFrame();
}

// A key: its action, then the frame; its motions have no bounds, so nothing is taken back.
void especial(unsigned char key, int, int) {
    const KeyPress k = pressKey(*kPlain.keys, sceneState(), key);
    if (k.quit) std::exit(0);
    storeScene(k.shown);
    display();
    storeScene(k.after);
}

int runProgram(int argc, char** argv) {
    startShared(*kPlain.start);
    startPlaced(*kPlain.start);
    guardConsole();
    printBanner(*kPlain.banner);
    storePose(*kPlain.startPose);
    openWindow(&argc, argv);
    fixedState(kPlain.textured);
    runMainLoop(kPlain.first, display, especial, espad);
    return 0;
}
