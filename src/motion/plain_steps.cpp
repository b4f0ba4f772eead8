// kendo_plain's generators: the walk of kendo_scene, its own run and strike constants.
#include "steps.h"

void espad() {
    stepPlaced(kWalk);
}
void espad2() {
    stepPlaced(kPlainRun);
}
void shomen_uchi() {
    stepPlaced(kPlainStrike);
}
