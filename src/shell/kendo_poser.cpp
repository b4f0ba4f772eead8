// kendo_poser: the posing stand. The swordsman stands at the origin inside four walls; keys bend
// the leg at +x and raise the sword arm, the space bar steps the legs through a walk, and the
// camera circles him at a low height.
#include "banner.h"
#include "callbacks.h"
#include "console.h"
#include "figure.h"
#include "frame.h"
#include "keys.h"
#include "poser.h"
#include "start.h"
#include "steps.h"
#include "window.h"

// The scene state, as it stands before main.
float r = kPoserStart.r;
float cerca = kPoserStart.cerca;
float ratioxy = kPoserStart.ratioxy;
float fov = kPoserStart.fov;
int wiref = kPoserStart.wiref;
int espad_int = static_cast<int>(kPoserStart.phase);
float piernas[4], der[4], izq[4];

// The motion: a walk of the legs alone, with an integer phase.
void espad() {
    stepWhole(*kPoserGaits.walk);
}

// The figure at the origin, unplaced, the sword in the der hand.
void orvante() {
    drawFigure(kPoserFigure, piernas, der, izq);
}

// A frame: the camera circles the origin, the four walls, the figure. No light is set.
void display() {
    beginFrame(kPoserProjection, circle(kPoserCamera, r, cerca));
    drawRoom(kPoserRoom);
    orvante();
    endFrame();
}

void especial(unsigned char key, int, int) {
    if (const KeyRow* k = findKey(kPoserKeys, key)) commonKey(*k);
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
