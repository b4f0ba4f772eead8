// The swordsman: one drawing machinery over a per-program description of pieces and colours.
// All geometry is in figure space (+y up, facing +z, der arm at x = +0.5). The drawing calls GL;
// the joint and armour arithmetic beneath it (joints.h) does not.
#pragma once
#include "state.h"

struct Rgb {
    float r, g, b;
};

// A piece's colour: Each emits MatC before every such piece, First only before the first of
// them (the der arm, the +x leg), None emits nothing and keeps the material in force.
struct Paint {
    enum Mode { None, Each, First } mode;
    Rgb c;
};

struct FigureStyle {
    Paint upperArm, forearm, hand, sword;
    int swordSide;      // the arm whose hand holds the sword: +1 der (x = +0.5), -1 izq
    float swordLength;  // along the blade direction from the hand end
    float swordSpacing; // spacing exponent of the sword body
    Paint thigh, shin;
    float shinOvershoot;
    bool feet;
    Paint hip;
    float hipX, hipRadius; // hip bar from (hipX, -0.1, 0) to (-hipX, -0.1, 0)
    Paint plates;
    bool platesLift; // front halves fold up with der[0] and izq[0]
    Paint torso;
    bool lowerArmour; // skirt plates, waist plates and scabbard
    Paint helmet, head, crest;
    double lift; // raises the placed figure above its position and bob
};

extern const FigureStyle kSceneFigure;
extern const FigureStyle kPlainFigure;
extern const FigureStyle kPoserFigure;

// Draws the figure in figure space from the given pose records, with no placement.
void drawFigure(const FigureStyle& st, const float legs[4], const float right[4],
                const float left[4]);
// Placement: glTranslatef(x, y, z), then the heading (radians, 0 facing world +z) about +y,
// handed to GL in degrees with pi as 3.1416.
void placeFigure(float x, float y, float z, float heading);
// The figure of a program whose figure has a position: placed at SX, SY + SVY + st.lift, SZ and
// turned to SANG, then drawn from piernas, der and izq. Leaves the placement on the modelview.
void drawPlacedFigure(const FigureStyle& st);

// The program's figure, drawn from the scene state; defined by each program.
void orvante();
