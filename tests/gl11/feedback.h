// GL feedback mode on both sides: what Mesa returned (GL_3D_COLOR: window position and lit,
// clamped colour of every vertex of every primitive after clipping), and what it should return
// for the vertices the layer computed. Compared vertex by vertex.
#pragma once
#include "context.h"

#include <string>
#include <vector>

namespace gl11_test {

struct FbVertex {
    float x, y, z; // window coordinates, z in [0, 1]
    gl11::Rgba colour;
};

struct FbPrim {
    bool line; // a line segment, or a polygon
    std::vector<FbVertex> v;
};

// Parses `n` values of a GL_3D_COLOR feedback buffer; throws on a token it does not know.
std::vector<FbPrim> parseFeedback(const float* buffer, int n);

// One vertex of the layer: its clip position and colour, and whether it is at a knife edge: a
// light with a specular product meets it with |n.L| <= kKnifeEdge, so that its specular term
// hangs on the sign of a rounding residue (or it is made by clipping next to such a vertex).
struct Expected {
    gl11::Vec4 clip;
    gl11::Rgba colour;
    bool knifeEdge;
};

constexpr float kKnifeEdge = 1e-4f;

Expected expect(const gl11::Context::Lit& v, const gl11::Lighting& l);

struct ExpectedPrim {
    bool line;
    std::vector<Expected> v; // clip coordinates, before the division by w
};

// What feedback returns for one glBegin/glEnd block of the layer's vertices: a quad as the
// triangles (v0 v1 v3) and (v1 v2 v3), a line strip as its segments, each clipped to the view
// volume (-w <= x, y, z <= w) with colours interpolated along the cut edges.
std::vector<ExpectedPrim> feedbackOf(unsigned mode, const std::vector<Expected>& block);

struct Tally {
    long vertices = 0;      // distinct vertices of Mesa's compared
    long knifeEdge = 0;     // of which at a knife edge
    long knifeEdgeLit = 0;  // of which lit as Mesa lit them (within kColour)
    double worstColour = 0; // largest colour difference of a compared vertex, 0 to 1
    std::vector<std::string> faults;
};

// How far a Mesa vertex may be from the layer's: window x and y in pixels, depth, and each
// colour channel (one unit of 255).
constexpr double kPixels = 0.01, kDepth = 1e-5, kColour = 1.0 / 255 + 1e-6;

// Compares one frame vertex by vertex, as sets of distinct vertices of lines and of polygons
// (Mesa hands a clipped polygon on as a fan of triangles, so primitives need not pair up): each
// vertex Mesa gave has a layer vertex of the same kind within kPixels and kDepth whose colour is
// within kColour; and each layer vertex has such a Mesa vertex.
// `where` names the frame in faults.
void compare(const std::vector<FbPrim>& mesa, const std::vector<ExpectedPrim>& layer, int width,
             int height, const std::string& where, Tally& t);

} // namespace gl11_test
