// The swordsman: one drawing machinery over a per-program description of pieces and colours.
// All geometry is in figure space (+y up, facing +z, der arm at x = +0.5). The drawing calls GL;
// the shapes it draws (parts.h) and the joint and armour arithmetic beneath them (joints.h) do not.
#pragma once
#include "style.h"

// Draws the figure in figure space from the given pose records, with no placement.
void drawFigure(const FigureStyle& st, const float legs[4], const float right[4],
                const float left[4]);
// Placement: glTranslatef(x, y, z), then the heading (radians, 0 facing world +z) about +y,
// handed to GL in degrees (headingDegrees).
void placeFigure(float x, float y, float z, float heading);
// The figure of a program whose figure has a position: placed at SX, SY + SVY + st.lift, SZ and
// turned to SANG, then drawn from piernas, der and izq. Leaves the placement on the modelview.
void drawPlacedFigure(const FigureStyle& st);
