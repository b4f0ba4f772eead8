// kendo_scene's generators: walk, run and strike over the shared gait.
#include "steps.h"

void espad() {
    stepPlaced(kWalk);
}
void espad2() {
    stepPlaced(kRun);
}
void shomen_uchi() {
    stepPlaced(kStrike);
}
