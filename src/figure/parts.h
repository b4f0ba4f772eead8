// The swordsman as data: every shape his figure draws, in drawing order, each with the part of the
// body it belongs to and the colour set right before it; plain values from a style and a pose, no
// GL. The figure's drawing (figure.cpp) emits exactly this list; the glTF tool reads it.
#pragma once
#include "joints.h"
#include "shapes.h"
#include "style.h"

#include <vector>

// One primitive call: grosbig (Body), conang (Tube), congral (Oval) or NorM and cuadri (Quad).
struct Shape {
    enum Kind { Body, Tube, Oval, Quad } kind;
    Part part;
    int side;   // +1 the der arm, the +x leg and shoulder plate; -1 their mirrors; 0 the rest
    bool paint; // MatC(colour) right before this shape; otherwise the colour in force stays
    Rgb colour;
    Point a, b; // Body: grosbig's A and B; Tube and Oval: the ends
    float v[4]; // Body: R, p, q, k; Tube: r0, r1, gap; Oval: depth0, half0, depth1, half1
    Face face;  // Quad: the normal handed to NorM and the corners
};

// The part's name in words ("upper arm", "shoulder plate"): the glTF tool's nodes and the figure's
// tests name the pieces so.
const char* partName(Part p);

// Every tube and oval of the figure orients its cross-section by the figure's front.
inline constexpr Point kFigureFront = {0, 0, 1};

// The most shapes a style draws: arms 7, legs 6, hip bar 1, plates 4, torso 3, skirt 2, waist 6,
// scabbard 1, helmet 4, head 3, crest 3.
constexpr int kMaxShapes = 40;
struct FigureShapes {
    Shape at[kMaxShapes];
    int count;
    PlateLift lift[2]; // the shoulder plates' fold, the +x side's then the -x side's
    Skirt skirt;       // the skirt's terms; zero where the style draws no skirt
};
FigureShapes figureShapes(const FigureStyle& st, const float legs[4], const float right[4],
                          const float left[4]);

// Every corner the shape draws, in order: the normal handed to NorM and the vertex, as the
// primitive computes them (a Quad's four corners all take its face's normal).
std::vector<shapes::Corner> shapeCorners(const Shape& s);

// The placement's numbers: the height glTranslatef is given for a figure at height y with bob
// (SY + SVY + st.lift, in double, stored as a float), and the heading handed to glRotatef in
// degrees, with pi as 3.1416.
float placedHeight(const FigureStyle& st, float y, float bob);
float headingDegrees(float heading);
