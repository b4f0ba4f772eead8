// kendo_poser's swordsman: no placement, drawn at the caller's origin facing +z.
#include "figure.h"

void orvante() {
    drawFigure(kPoserFigure, piernas, der, izq);
}
