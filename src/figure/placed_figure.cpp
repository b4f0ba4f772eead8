// The figure of the programs whose figure has a position, a heading and a bob.
#include "figure.h"
#include "parts.h"
#include "placed.h"

void drawPlacedFigure(const FigureStyle& st) {
    placeFigure(SX, placedHeight(st, SY, SVY), SZ, SANG);
    drawFigure(st, piernas, der, izq);
}
