// kendo_poser: the posing stand. The swordsman stands at the origin inside the room's walls; keys
// bend the leg at +x and raise the sword arm, the space bar steps the legs through a walk, and the
// camera circles him at a low height. Its records are kPoser's (programs.h).
#include "banner.h"
#include "console.h"
#include "figure.h"
#include "frame.h"
#include "keys.h"
#include "poser.h"
#include "program.h"
#include "programs.h"
#include "steps.h"
#include "window.h"

#include <cstdlib>

// The scene state as it stands before main: the programs' fixed globals, which the shared
// machinery reads and writes by name (state.h).
float r = kPoser.start->r;
float cerca = kPoser.start->cerca;
float ratioxy = kPoser.start->ratioxy;
float fov = kPoser.start->fov;
int wiref = kPoser.start->wiref;
int espad_int = static_cast<int>(kPoser.start->phase);
float piernas[4], der[4], izq[4];

// The motion: a walk of the legs alone, with an integer phase (motions.h).
void espad() {
    pressWhole(onTheSpot(*kPoser.motions->walk));
}

// The state the keys act on (keys.h), read from the globals and written back.
SceneState sceneState() {
    return {r, cerca, wiref, 0, wholeState()};
}
void storeScene(const SceneState& s) {
    r = s.r, cerca = s.cerca, wiref = s.wiref;
    storeWhole(s.figure);
}

// The figure at the origin, unplaced, the sword in the der hand.
void orvante() {
    drawFigure(*kPoser.style, piernas, der, izq);
}

// A frame: the camera circles the origin, the room's walls, the figure. No light is set.
void display() {
    beginFrame(kPoser.projection, circle(*kPoser.circle, r, cerca));
    drawRoom(*kPoser.room);
    orvante();
    endFrame();
}

// A key: its action, then the frame; the walk has no bounds, so nothing is taken back.
void especial(unsigned char key, int, int) {
    const KeyPress k = pressKey(*kPoser.keys, sceneState(), key);
    if (k.quit) std::exit(0);
    storeScene(k.shown);
    display();
    storeScene(k.after);
}

int runProgram(int argc, char** argv) {
    startShared(*kPoser.start);
    startPoser(*kPoser.start);
    guardConsole();
    printBanner(*kPoser.banner);
    storePose(*kPoser.startPose);
    openWindow(&argc, argv);
    fixedState(kPoser.textured);
    runMainLoop(kPoser.first, display, especial, espad);
    return 0;
}
