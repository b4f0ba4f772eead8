// What one program's figure should draw, piece by piece, and the check of a recorded stream
// against it. Pieces are read back from the stream by their geometry: a swept body by its end
// and middle rings, a tube by its end circles and gap, an elliptical tube by its semi-axes, a
// plate by its normal and corners.
#pragma once
#include "figure.h"
#include "joints.h"
#include "parts.h"
#include "programs.h"

#include <string>
#include <vector>

namespace figure_test {

struct Pose {
    float legs[4], right[4], left[4];
};
// Writes the pose into piernas, der and izq.
void setPose(const Pose& p);

struct Piece {
    enum Kind { Body, Tube, Oval, Plate } kind;
    std::string name;
    Part part = Part::Sword;
    int side = 0;
    bool painted = false; // MatC(colour) right before the piece, and none otherwise
    Rgb colour = {0, 0, 0};
    Point a = {}, b = {}; // first and second end; a Plate's normal in a
    float v[4] = {};      // Body: R, p, q, k; Tube: r0, r1, gap; Oval: a0, b0, a1, b1
    Point c[4] = {};      // Plate corners in order
    int blocks() const { return kind == Body ? 4 : 1; }
};

Piece body(const char* name, Point a, Point b, float R, float p, float q, float k);
// The sword with every slot of its arm 0: the arm hangs straight down and the blade points to the
// figure's front from the hand end, 0.45 out from the middle and 0.65 below the hips.
Piece restSword(const FigureStyle& st);

using Figure = std::vector<Piece>;
// The pieces a style draws in the given pose, in order, as the figure's data gives them
// (figureShapes), each named after its part and side ("+x shoulder plate 2") and with the colour
// set right before it (if any).
Figure expectedFigure(const FigureStyle& st, const Pose& p);
// The first piece of the part on that side.
std::size_t indexOf(const Figure& f, Part part, int side);
// glBegin/glEnd blocks drawn before piece number `piece`.
std::size_t blocksBefore(const Figure& f, std::size_t piece);

// Checks the whole recorded stream against the pieces, in order, with nothing left over.
void expectFigure(const Figure& want);
// Checks the pieces against the recorded blocks starting at block number `first`.
void expectPieces(const Figure& want, std::size_t first);

// The program under test, defined by each program's test file.
struct Build {
    const Program* program;
    // Writes SX, SY, SZ, SANG and SVY where the program has them.
    void (*place)(float x, float y, float z, float heading, float bob);
    const FigureStyle& style() const { return *program->style; }
    Figure figure(const Pose& p) const { return expectedFigure(style(), p); }
};
extern const Build kBuild;

} // namespace figure_test
