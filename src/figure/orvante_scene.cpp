// kendo_scene's swordsman: lifted 0.1 above the figure position, turned to the heading.
#include "figure.h"
#include "placed.h"

void orvante() {
    placeFigure(SX, static_cast<float>(static_cast<double>(SY) + SVY + 0.1), SZ, SANG);
    drawFigure(kSceneFigure, piernas, der, izq);
}
