// What differs between the three programs' swordsmen: every colour they are painted in, pieces
// drawn, sword arm and length, plate lift and lift above the ground. Plain data, no GL.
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
    Paint skirt, waist, scabbard;
    Paint helmet, head, crest;
    double lift; // raises the placed figure above its position and bob
};

extern const FigureStyle kSceneFigure;
extern const FigureStyle kPlainFigure;
extern const FigureStyle kPoserFigure;
