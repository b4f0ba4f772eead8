// kendo_plain: the untextured swordsman in a plain box room, drawn in outlines or filled
// surfaces. He turns, walks, runs and strikes as in kendo_scene, with his own run and strike, and
// nothing stops him at the walls.
#include "banner.h"
#include "callbacks.h"
#include "console.h"
#include "figure.h"
#include "frame.h"
#include "keys.h"
#include "placed.h"
#include "start.h"
#include "steps.h"
#include "window.h"

// The scene state, as it stands before main.
float r = kPlainStart.r;
float cerca = kPlainStart.cerca;
float ratioxy = kPlainStart.ratioxy;
float fov = kPlainStart.fov;
int wiref = kPlainStart.wiref;
float espad_int = kPlainStart.phase;
float SX, SY, SZ, SANG, SVY;
float piernas[4], der[4], izq[4];

// The motion: kendo_scene's walk, this program's run and strike.
void espad() {
    stepPlaced(*kPlainGaits.walk);
}
void espad2() {
    stepPlaced(*kPlainGaits.run);
}
void shomen_uchi() {
    stepPlaced(*kPlainGaits.strike);
}

// The figure at his position, turned to his heading.
void orvante() {
    drawPlacedFigure(kPlainFigure);
}

// A frame: the camera follows the figure without his bob, the room, the figure. No light is set:
// light 0 keeps its defaults, fixed to the eye.
void display() {
    beginFrame(kPlainProjection, chase(kPlainCamera, SX, SY, SZ, SANG, r, cerca, SVY));
    drawRoom(kPlainRoom);
    orvante();
    endFrame();
}

void especial(unsigned char key, int, int) {
    const KeyRow* k = findKey(kPlainKeys, key);
    if (k && !commonKey(*k)) figureKey(*k);
    clampCerca();
    display();
}

int main(int argc, char** argv) {
    guardConsole();
    printBanner(kUntexturedBanner);
    storePose(kStandingPose);
    openWindow(&argc, argv);
    fixedState(false);
    runMainLoop(FirstFrame::AsStored);
    return 0;
}
