// What one build's figure should draw, piece by piece, and the check of a recorded stream
// against it. Pieces are read back from the stream by their geometry: a swept body by its end
// and middle rings, a tube by its end circles and gap, an elliptical tube by its semi-axes, a
// plate by its normal and corners.
#pragma once
#include "figure.h"
#include "joints.h"

#include <initializer_list>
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
    bool painted = false; // MatC(colour) right before the piece, and none otherwise
    Rgb colour = {0, 0, 0};
    Point a = {}, b = {}; // first and second end; a Plate's normal in a
    float v[4] = {};      // Body: R, p, q, k; Tube: r0, r1, gap; Oval: a0, b0, a1, b1
    Point c[4] = {};      // Plate corners in order
    int blocks() const { return kind == Body ? 4 : 1; }
};

Piece body(const char* name, Point a, Point b, float R, float p, float q, float k);
Piece tube(const char* name, Point a, Point b, float r0, float r1, float gap);
Piece oval(const char* name, Point a, Point b, float a0, float b0, float a1, float b1);
Piece plate(const char* name, const Face& f);
// A shoulder plate's front half at rest, mirroring its back half.
Face restingFront(int side);

using Figure = std::vector<Piece>;
// kendo_scene's figure in the given pose: the reference the other builds differ from.
Figure sceneFigure(const Pose& p);
// What kendo_plain and kendo_poser both change: no feet or lower armour, a sword of 2 with
// spacing 0.6, shins overshooting 0.15, the narrow hip bar without a colour, plates at rest,
// the torso in (0.3, 0.3, 0.35) and a helmet without a colour of its own.
Figure earlierFigure(const Pose& p);
Piece& find(Figure& f, const std::string& name);
std::size_t indexOf(const Figure& f, const std::string& name);
// glBegin/glEnd blocks drawn before piece number `piece`.
std::size_t blocksBefore(const Figure& f, std::size_t piece);
void drop(Figure& f, std::initializer_list<const char*> names);
void paint(Figure& f, std::initializer_list<const char*> names, Rgb c);
void unpaint(Figure& f, std::initializer_list<const char*> names);

// Checks the whole recorded stream against the pieces, in order, with nothing left over.
void expectFigure(const Figure& want);
// Checks the pieces against the recorded blocks starting at block number `first`.
void expectPieces(const Figure& want, std::size_t first);

// The build under test, defined by each build's test file.
struct Build {
    Figure (*figure)(const Pose&);
    std::size_t blocks; // glBegin/glEnd blocks of one whole figure
    bool placed;        // orvante translates and rotates
    double lift;        // added to the figure height by the placement
    bool platesLift;    // shoulder plates fold with der[0] and izq[0]
    Piece restSword;    // the sword with every slot 0
    // Writes SX, SY, SZ, SANG and SVY where the build has them.
    void (*place)(float x, float y, float z, float heading, float bob);
};
extern const Build kBuild;

} // namespace figure_test
