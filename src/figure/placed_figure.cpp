// The figure of the programs whose figure has a position, a heading and a bob.
#include "figure.h"
#include "placed.h"

void drawPlacedFigure(const FigureStyle& st) {
    placeFigure(SX, static_cast<float>(static_cast<double>(SY) + SVY + st.lift), SZ, SANG);
    drawFigure(st, piernas, der, izq);
}
