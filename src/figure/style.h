// What differs between the three programs' swordsmen: every colour they are painted in, pieces
// drawn, sword arm and length, plate lift and lift above the ground. Plain data, no GL.
#pragma once
#include "state.h"

struct Rgb {
    float r, g, b;
};

enum class Part {
    UpperArm,
    Forearm,
    Hand,
    Sword,
    Thigh,
    Shin,
    Foot,
    HipBar,
    ShoulderPlate, // its back half, then its front half
    Torso,
    SkirtFront,
    SkirtBack,
    Waist,
    Scabbard,
    Helmet,
    Head,
    Crest,
};

// A piece's colour: Each emits MatC before every such piece, First only before the first of
// them (the der arm, the +x leg). Kept emits nothing: the piece is drawn in the colour that the
// part `from` set and that is still in force there, a decision of the style that the figure's
// tests check. None is for a part the style does not draw.
struct Paint {
    enum Mode { None, Each, First, Kept } mode;
    Rgb c;
    Part from; // Kept: the part whose colour the piece is drawn in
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
