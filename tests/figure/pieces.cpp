// The figure a style should draw, piece by piece, and the check of a recorded stream against it.
#include "pieces.h"

#include "glrec.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace figure_test {

// All four slots of each array are overwritten, so nothing of an earlier pose remains. The pose
// then stays in force until these arrays are written again.
void setPose(const Pose& p) {
    std::copy(p.legs, p.legs + 4, piernas);
    std::copy(p.right, p.right + 4, der);
    std::copy(p.left, p.left + 4, izq);
}

// Fills in only the geometry. Part, side and paint keep their defaults, so the piece counts as an
// unpainted Part::Sword on side 0 until the caller sets them.
Piece body(const char* name, Point a, Point b, float R, float p, float q, float k) {
    Piece x{Piece::Body, name};
    x.a = a, x.b = b, x.v[0] = R, x.v[1] = p, x.v[2] = q, x.v[3] = k;
    return x;
}

Piece restSword(const FigureStyle& st) {
    // Matches armPoints with all angles 0: for swordSide -1 and length 1.7 the blade runs from
    // (-0.45, -0.65, 0) to (-0.45, -0.65, 1.7).
    const float x = 0.45f * static_cast<float>(st.swordSide);
    return body("sword", {x, -0.65f, 0}, {x, -0.65f, st.swordLength}, 0.05f, 0.7f, st.swordSpacing,
                0.25f);
}

namespace {

// "der upper arm", "+x thigh", "+x shoulder plate 2", "torso 3": the part, on its side, numbered
// where the part has more than one piece there.
std::string nameOf(const FigureShapes& f, int i) {
    const Shape& s = f.at[i];
    // Arm pieces are named after the pose arrays der and izq, other sided pieces after their axis
    // direction.
    const bool arm = s.part == Part::UpperArm || s.part == Part::Forearm || s.part == Part::Hand ||
                     s.part == Part::Sword;
    std::string name = s.side == 0 ? ""
                       : arm       ? (s.side > 0 ? "der " : "izq ")
                                   : (s.side > 0 ? "+x " : "-x ");
    name += partName(s.part);
    // The loop must run over the whole list, since a number is added only if the part occurs more
    // than once on its side. For the second of two +x shoulder plates, nth and of both end at 2.
    int nth = 0, of = 0;
    for (int j = 0; j < f.count; ++j)
        if (f.at[j].part == s.part && f.at[j].side == s.side) {
            ++of;
            if (j <= i) ++nth;
        }
    return of > 1 ? name + " " + std::to_string(nth) : name;
}

} // namespace

Figure expectedFigure(const FigureStyle& st, const Pose& p) {
    const FigureShapes shapes = figureShapes(st, p.legs, p.right, p.left);
    Figure f;
    for (int i = 0; i < shapes.count; ++i) {
        const Shape& s = shapes.at[i];
        // Indexed by Shape's kind, so this order must follow that enum; reordering either one
        // alone would give pieces the wrong check.
        static const Piece::Kind kinds[] = {Piece::Body, Piece::Tube, Piece::Oval, Piece::Plate};
        Piece x{kinds[s.kind], nameOf(shapes, i), s.part, s.side};
        x.painted = s.paint;
        x.colour = s.colour;
        // A quad has no ends or radii: its normal travels in a, where expectPlate looks for it,
        // and v stays zero.
        if (s.kind == Shape::Quad) {
            x.a = s.face.n;
            std::copy(s.face.c, s.face.c + 4, x.c);
        } else {
            x.a = s.a, x.b = s.b;
            std::copy(s.v, s.v + 4, x.v);
        }
        f.push_back(x);
    }
    return f;
}

std::size_t indexOf(const Figure& f, Part part, int side) {
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i].part == part && f[i].side == side) return i;
    // A miss fails the test but still returns, and the result is then one past the last piece. It
    // must not be used as an index; blocksBefore accepts it and counts the whole figure.
    ADD_FAILURE() << "no " << partName(part) << " on side " << side;
    return f.size();
}

// Pieces and blocks are numbered differently because a Body takes four blocks: after one Body and
// one Plate the next piece starts at block 5. A piece number beyond the figure's size makes at()
// throw.
std::size_t blocksBefore(const Figure& f, std::size_t piece) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < piece; ++i)
        n += f.at(i).blocks();
    return n;
}

namespace {

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(double s, V3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double len(V3 a) {
    return std::sqrt(dot(a, a));
}
// The vector must not have zero length, or the division yields no usable direction.
V3 unit(V3 a) {
    return (1 / len(a)) * a;
}
V3 v3(Point p) {
    return {p.x, p.y, p.z};
}

// One glBegin/glEnd block with what came between it and the block before: the material
// diffuse colours set there and the last normal emitted there.
struct Drawn {
    std::vector<V3> vertices;
    std::vector<Rgb> matc;
    // Counts every material call, not just the diffuse ones, so a stray setting shows up even if
    // it brings no colour.
    int materials = 0;
    bool hasNormal = false;
    V3 normal = {0, 0, 0};
};

std::vector<Drawn> drawn() {
    // Starts with one entry and adds another at each End, so the size is the number of blocks plus
    // one. Calls made before a Begin land in the same entry as that block's vertices.
    std::vector<Drawn> out(1);
    bool open = false;
    for (const glrec::Call& c : glrec::calls()) {
        Drawn& d = out.back();
        if (c.op == glrec::Op::Begin) {
            open = true;
        } else if (c.op == glrec::Op::End) {
            open = false;
            out.emplace_back();
        } else if (c.op == glrec::Op::Vertex && open) {
            // Vertices count only inside a block and normals only outside one. If several normals
            // precede a block, the last one wins.
            d.vertices.push_back({c.f[0], c.f[1], c.f[2]});
        } else if (c.op == glrec::Op::Normal && !open) {
            d.hasNormal = true;
            d.normal = {c.f[0], c.f[1], c.f[2]};
        } else if (c.op == glrec::Op::Material) {
            ++d.materials;
            // The recorded diffuse values are half of the colour given to MatC, so they are
            // doubled before being stored: 0.4 in the stream stands for 0.8 in the style.
            if (c.e[1] == GL_DIFFUSE)
                d.matc.push_back({float(c.f[0] * 2), float(c.f[1] * 2), float(c.f[2] * 2)});
        }
    }
    return out; // the last entry holds what followed the last block
}

void expectV(V3 got, V3 want, const char* what, double tol = 2e-4) {
    EXPECT_NEAR(got.x, want.x, tol) << what << ".x";
    EXPECT_NEAR(got.y, want.y, tol) << what << ".y";
    EXPECT_NEAR(got.z, want.z, tol) << what << ".z";
}

// Mean of every fourth vertex from `from`: the centre of a ring of six corners.
V3 ring(const Drawn& d, int from) {
    V3 m = {0, 0, 0};
    // Reads vertices up to from + 20, so the block needs its 24 vertices; expectPiecesIn asserts
    // that before calling the shape checks.
    for (int j = 0; j < 6; ++j)
        m = m + d.vertices[from + 4 * j];
    return (1.0 / 6) * m;
}

struct Circle {
    V3 centre;
    double radius;
};

// The circle through three corners of a tube's end, or the point they share at a closed tip.
Circle circle(V3 a, V3 b, V3 c) {
    const V3 u = b - a, v = c - a, w = cross(u, v);
    // Coinciding corners give a zero cross product, and the division below would fail. A closed
    // tip is therefore returned as a circle of radius 0.
    if (len(w) < 1e-12) return {a, 0};
    // Standard circumcentre formula, relative to a. For corners (1,0,0), (0,1,0) and (-1,0,0), w
    // is (0,0,2) and o is (-1,0,0), so the centre is the origin and the radius 1.
    const V3 o = (1 / (2 * dot(w, w))) * cross(dot(u, u) * v - dot(v, v) * u, w);
    return {a + o, len(o)};
}

// The part of the figure's front, +z, square to the axis: where a tube's angle 0 points.
V3 front(V3 axis) {
    // Taking away the part of z along the axis leaves the square part. An axis parallel to z
    // leaves nothing, so it has no front.
    const V3 d = unit(axis), z = {0, 0, 1};
    return unit(z - dot(z, d) * d);
}

void expectBody(const Piece& p, const Drawn* d) {
    const V3 A = v3(p.a), B = v3(p.b), AB = A - B;
    const double R = p.v[0], q = p.v[2], k = p.v[3];
    // AB points from the second end to the first, so subtracting it goes beyond B. With k 0.25 and
    // a length of 1.7 the body overshoots each end by 0.2125.
    expectV(ring(d[0], 0), B - (k / 2) * AB, "overshot second end");
    expectV(ring(d[3], 1), A + (k / 2) * AB, "overshot first end");
    const V3 mid = ring(d[2], 0);
    // Halfway through the sweep the spacing power q moves the ring off centre. With q 1 the factor
    // is (k + 1) / 2 - k / 2 = 0.5, the exact midpoint.
    expectV(mid, B + (std::pow(0.5, q) * (k + 1) - k / 2) * AB, "widest ring");
    EXPECT_NEAR(len(d[2].vertices[0] - mid), R + 0.001, 1e-4) << "radius";
    // A quarter of the way along, the profile is sin(45 degrees) to the power p. For R 0.05 and p
    // 0.7 that gives about 0.0392, plus 0.001.
    const double quarter = R * std::pow(std::sin(3.1415 * 0.25), p.v[1]) + 0.001;
    EXPECT_NEAR(len(d[1].vertices[0] - ring(d[1], 0)), quarter, 1e-4) << "profile";
}

void expectTube(const Piece& p, const Drawn& d) {
    const std::vector<V3>& v = d.vertices;
    // Even vertices lie on the first end and odd ones on the second. Steps of 8 take every other
    // corner, which spreads the three points round the circle.
    const Circle a = circle(v[0], v[8], v[16]), b = circle(v[1], v[9], v[17]);
    expectV(a.centre, v3(p.a), "first end");
    expectV(b.centre, v3(p.b), "second end");
    EXPECT_NEAR(a.radius, p.v[0], 1e-4) << "first radius";
    EXPECT_NEAR(b.radius, p.v[1], 1e-4) << "second radius";
    // The wider end is used because a closed tip has no radius to give a direction.
    const bool useA = a.radius > b.radius;
    const V3 o = (useA ? v[0] : v[1]) - (useA ? a.centre : b.centre);
    const double cosStart = dot(unit(o), front(v3(p.b) - v3(p.a)));
    // The first corner starts half the gap away from the front. The cosine checks the size of that
    // angle but not on which side it lies.
    EXPECT_NEAR(cosStart, std::cos(p.v[2] / 2), 1e-4) << "gap";
}

void expectOval(const Piece& p, const Drawn& d) {
    const V3 ahead = front(v3(p.b) - v3(p.a));
    for (int end = 0; end < 2; ++end) {
        // corners at angles 0, 1.0472 and 3.1416 of this end
        const V3 p0 = d.vertices[end], p1 = d.vertices[4 + end], p3 = d.vertices[12 + end];
        // Corners at angles 0 and 3.1416 face each other, so their midpoint is the centre.
        const V3 c = 0.5 * (p0 + p3);
        const double depth = len(p0 - c), s = std::sin(1.0472), k = std::cos(1.0472);
        // Solves |p1 - c|^2 = (depth * k)^2 + (half * s)^2 for half. With depth 0.1 and a squared
        // distance of 0.0325, it is sqrt(0.03 / 0.75) = 0.2.
        const double half = std::sqrt((dot(p1 - c, p1 - c) - depth * depth * k * k) / (s * s));
        expectV(c, v3(end ? p.b : p.a), end ? "second end" : "first end");
        EXPECT_NEAR(dot(unit(p0 - c), ahead), 1, 1e-6) << "depth lies along the front";
        EXPECT_NEAR(depth, p.v[2 * end], 1e-4) << "depth at end " << end;
        EXPECT_NEAR(half, p.v[2 * end + 1], 1e-4) << "half-width at end " << end;
    }
}

void expectPlate(const Piece& p, const Drawn& d) {
    ASSERT_TRUE(d.hasNormal) << "plate without its normal";
    // The piece's normal is not unit length, for example (0, 1, 0.5) on a shoulder plate, so it is
    // scaled before the comparison.
    expectV(d.normal, unit(v3(p.a)), "normal", 1e-6);
    for (int i = 0; i < 4; ++i)
        expectV(d.vertices[i], v3(p.c[i]), "corner", 1e-6);
}

void expectPiecesIn(const Figure& want, const std::vector<Drawn>& got, std::size_t first) {
    std::size_t at = first;
    for (const Piece& p : want) {
        SCOPED_TRACE(p.name);
        // The last entry of got is not a block, hence the - 1. An ASSERT leaves the whole
        // function, so later pieces go unchecked after a failure here.
        ASSERT_LE(at + p.blocks(), got.size() - 1) << "stream ends before this piece";
        for (int i = 0; i < p.blocks(); ++i) {
            const Drawn& d = got[at + i];
            ASSERT_EQ(d.vertices.size(), p.kind == Piece::Plate ? 4u : 24u) << "block " << i;
            // Paint belongs before a piece's first block only; a Body's other three blocks must
            // carry no material calls.
            if (i == 0 && p.painted) {
                ASSERT_EQ(d.matc.size(), 1u) << "one MatC before the piece";
                EXPECT_EQ(d.materials, 3);
                expectV(v3({d.matc[0].r, d.matc[0].g, d.matc[0].b}),
                        v3({p.colour.r, p.colour.g, p.colour.b}), "colour", 1e-6);
            } else {
                EXPECT_EQ(d.materials, 0) << "no colour of its own, block " << i;
            }
        }
        const Drawn* d = &got[at];
        switch (p.kind) {
        case Piece::Body:
            expectBody(p, d);
            break;
        case Piece::Tube:
            expectTube(p, *d);
            break;
        case Piece::Oval:
            expectOval(p, *d);
            break;
        case Piece::Plate:
            expectPlate(p, *d);
            break;
        }
        at += p.blocks();
    }
}

} // namespace

void expectPieces(const Figure& want, std::size_t first) {
    expectPiecesIn(want, drawn(), first);
}

void expectFigure(const Figure& want) {
    const std::vector<Drawn> got = drawn();
    // The count comes first, so a missing or extra block is reported as such and not as a mismatch
    // in some later piece.
    ASSERT_EQ(got.size() - 1, blocksBefore(want, want.size())) << "blocks in the whole figure";
    expectPiecesIn(want, got, 0);
    EXPECT_EQ(got.back().materials, 0) << "nothing set after the crest";
}

} // namespace figure_test
