// kendo_plain's swordsman: at the figure position with its bob, turned to the heading.
#include "figure.h"
#include "placed.h"

void orvante() {
    placeFigure(SX, static_cast<float>(static_cast<double>(SY) + SVY), SZ, SANG);
    drawFigure(kPlainFigure, piernas, der, izq);
}
