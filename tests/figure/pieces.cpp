// The figure a style should draw, piece by piece, and the check of a recorded stream against it.
#include "pieces.h"

#include "glrec.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace figure_test {

void setPose(const Pose& p) {
    std::copy(p.legs, p.legs + 4, piernas);
    std::copy(p.right, p.right + 4, der);
    std::copy(p.left, p.left + 4, izq);
}

Piece body(const char* name, Point a, Point b, float R, float p, float q, float k) {
    Piece x{Piece::Body, name};
    x.a = a, x.b = b, x.v[0] = R, x.v[1] = p, x.v[2] = q, x.v[3] = k;
    return x;
}

Piece tube(const char* name, Point a, Point b, float r0, float r1, float gap) {
    Piece x{Piece::Tube, name};
    x.a = a, x.b = b, x.v[0] = r0, x.v[1] = r1, x.v[2] = gap;
    return x;
}

Piece oval(const char* name, Point a, Point b, float a0, float b0, float a1, float b1) {
    Piece x{Piece::Oval, name};
    x.a = a, x.b = b, x.v[0] = a0, x.v[1] = b0, x.v[2] = a1, x.v[3] = b1;
    return x;
}

Piece plate(const char* name, const Face& f) {
    Piece x{Piece::Plate, name};
    x.a = f.n;
    std::copy(f.c, f.c + 4, x.c);
    return x;
}

Face restingFront(int side) {
    const float s = static_cast<float>(side);
    return {{0, 1, 0.5f},
            {{0.3f * s, 1.1f, 0}, {s, 1, 0}, {s, 0.9f, 0.3f}, {0.3f * s, 0.9f, 0.3f}}};
}

namespace {

Piece with(Piece x, Rgb c) {
    x.painted = true;
    x.colour = c;
    return x;
}

// A piece under a style's colour rule: Each paints every such piece, First only the first of
// them (the der arm's, the +x leg's), None none.
Piece painted(Piece x, const Paint& rule, bool first) {
    if (rule.mode == Paint::Each || (rule.mode == Paint::First && first)) return with(x, rule.c);
    return x;
}

} // namespace

Figure expectedFigure(const FigureStyle& st, const Pose& p) {
    Figure f;
    auto add = [&](Piece x, const Paint& rule, bool first) {
        f.push_back(painted(x, rule, first));
    };
    for (int side : {1, -1}) {
        const bool der = side > 0;
        const ArmPoints j = armPoints(side, der ? p.right : p.left, st.swordLength);
        const std::string arm = der ? "der " : "izq ";
        add(body((arm + "upper arm").c_str(), j.S, j.E, 0.16f, 0.6f, 1, 0.15f), st.upperArm, der);
        add(body((arm + "forearm").c_str(), j.E, j.W, 0.14f, 0.7f, 0.6f, 0.15f), st.forearm, der);
        add(body((arm + "hand").c_str(), j.T, j.W, 0.12f, 0.7f, der ? 0.7f : 0.6f,
                 der ? 0.3f : 0.25f),
            st.hand, der);
        if (st.swordSide == side)
            add(body("sword", j.T, j.tip, 0.05f, 0.7f, st.swordSpacing, 0.25f), st.sword, true);
    }
    for (int side : {1, -1}) {
        const bool plusX = side > 0;
        const LegPoints j =
            legPoints(side, plusX ? p.legs[0] : p.legs[2], plusX ? p.legs[1] : p.legs[3]);
        const std::string leg = plusX ? "+x " : "-x ";
        add(body((leg + "thigh").c_str(), j.H, j.K, 0.19f, 0.35f, 1, 0.2f), st.thigh, plusX);
        add(body((leg + "shin").c_str(), j.K, j.A, 0.17f, 0.8f, 0.5f, st.shinOvershoot), st.shin,
            plusX);
        if (st.feet)
            f.push_back(
                body((leg + "foot").c_str(), j.toe, j.heel, 0.1f, plusX ? 1.5f : 1.8f, 1.5f, 0));
    }
    add(body("hip bar", {st.hipX, -0.1f, 0}, {-st.hipX, -0.1f, 0}, st.hipRadius, 0.1f, 1, 0),
        st.hip, true);
    const Face rightFront =
        st.platesLift ? plateFront(1, plateLift(p.right[0], kPlusXFoldFrom)) : restingFront(1);
    const Face leftFront =
        st.platesLift ? plateFront(-1, plateLift(p.left[0], kMinusXFoldFrom)) : restingFront(-1);
    add(plate("+x plate back", plateBack(1)), st.plates, true);
    f.push_back(plate("+x plate front", rightFront));
    f.push_back(plate("-x plate back", plateBack(-1)));
    f.push_back(plate("-x plate front", leftFront));
    add(oval("collar", {0, 1.05f, 0}, {0, 0.95f, 0}, 0.1f, 0.2f, 0.32f, 0.55f), st.torso, true);
    f.push_back(oval("chest", {0, 0.95f, 0}, {0, 0.5f, 0}, 0.32f, 0.55f, 0.22f, 0.27f));
    f.push_back(oval("belly", {0, 0.5f, 0}, {0, 0, 0}, 0.22f, 0.27f, 0.2f, 0.26f));
    if (st.lowerArmour) {
        const Skirt s = skirtTerms(p.legs);
        f.push_back(with(plate("front skirt", skirtFront(s)), {0.55f, 0.4f, 0.3f}));
        f.push_back(plate("back skirt", skirtBack(s)));
        const char* waist[6] = {"front waist",    "back waist",     "+x upper waist",
                                "+x lower waist", "-x upper waist", "-x lower waist"};
        for (int i = 0; i < 6; ++i) {
            Piece w = plate(waist[i], kWaistPlates[i]);
            f.push_back(i == 0 ? with(w, {0.5f, 0.35f, 0.3f}) : w);
        }
        f.push_back(
            with(body("scabbard", {0.3f, 0.2f, 0.35f}, {0.24f, -0.5f, -1.6f}, 0.05f, 0.02f, 2, 0),
                 {0.2f, 0.2f, 0.5f}));
    }
    add(tube("upper flap", {0, 1.51f, 0}, {0, 1.25f, 0}, 0.25f, 0.3f, 2), st.helmet, true);
    f.push_back(tube("lower flap", {0, 1.25f, 0}, {0, 1.1f, 0}, 0.3f, 0.4f, 2));
    f.push_back(tube("dome", {0, 1.49f, 0}, {0, 1.6f, 0}, 0.25f, 0.15f, 0));
    f.push_back(tube("dome top", {0, 1.6f, 0}, {0, 1.7f, 0}, 0.15f, 0, 0));
    add(tube("neck", {0, 0.9f, 0}, {0, 1.1f, 0}, 0.12f, 0.12f, 0), st.head, true);
    f.push_back(tube("chin", {0, 1.1f, 0}, {0, 1.2f, 0}, 0.12f, 0.22f, 0));
    f.push_back(tube("head", {0, 1.2f, 0}, {0, 1.5f, 0}, 0.22f, 0.15f, 0));
    add(tube("+x horn", {0.3f, 1.8f, 0.2f}, {0.15f, 1.5f, 0.25f}, 0, 0.02f, 0), st.crest, true);
    f.push_back(tube("-x horn", {-0.3f, 1.8f, 0.2f}, {-0.15f, 1.5f, 0.25f}, 0, 0.02f, 0));
    f.push_back(tube("cross-bar", {-0.15f, 1.5f, 0.25f}, {0.15f, 1.5f, 0.25f}, 0.02f, 0.02f, 0));
    return f;
}

std::size_t indexOf(const Figure& f, const std::string& name) {
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i].name == name) return i;
    ADD_FAILURE() << "no piece named " << name;
    return f.size();
}

Piece& find(Figure& f, const std::string& name) {
    return f.at(indexOf(f, name));
}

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
    int materials = 0;
    bool hasNormal = false;
    V3 normal = {0, 0, 0};
};

std::vector<Drawn> drawn() {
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
            d.vertices.push_back({c.f[0], c.f[1], c.f[2]});
        } else if (c.op == glrec::Op::Normal && !open) {
            d.hasNormal = true;
            d.normal = {c.f[0], c.f[1], c.f[2]};
        } else if (c.op == glrec::Op::Material) {
            ++d.materials;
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
    if (len(w) < 1e-12) return {a, 0};
    const V3 o = (1 / (2 * dot(w, w))) * cross(dot(u, u) * v - dot(v, v) * u, w);
    return {a + o, len(o)};
}

// The part of the figure's front, +z, square to the axis: where a tube's angle 0 points.
V3 front(V3 axis) {
    const V3 d = unit(axis), z = {0, 0, 1};
    return unit(z - dot(z, d) * d);
}

void expectBody(const Piece& p, const Drawn* d) {
    const V3 A = v3(p.a), B = v3(p.b), AB = A - B;
    const double R = p.v[0], q = p.v[2], k = p.v[3];
    expectV(ring(d[0], 0), B - (k / 2) * AB, "overshot second end");
    expectV(ring(d[3], 1), A + (k / 2) * AB, "overshot first end");
    const V3 mid = ring(d[2], 0);
    expectV(mid, B + (std::pow(0.5, q) * (k + 1) - k / 2) * AB, "widest ring");
    EXPECT_NEAR(len(d[2].vertices[0] - mid), R + 0.001, 1e-4) << "radius";
    const double quarter = R * std::pow(std::sin(3.1415 * 0.25), p.v[1]) + 0.001;
    EXPECT_NEAR(len(d[1].vertices[0] - ring(d[1], 0)), quarter, 1e-4) << "profile";
}

void expectTube(const Piece& p, const Drawn& d) {
    const std::vector<V3>& v = d.vertices;
    const Circle a = circle(v[0], v[8], v[16]), b = circle(v[1], v[9], v[17]);
    expectV(a.centre, v3(p.a), "first end");
    expectV(b.centre, v3(p.b), "second end");
    EXPECT_NEAR(a.radius, p.v[0], 1e-4) << "first radius";
    EXPECT_NEAR(b.radius, p.v[1], 1e-4) << "second radius";
    const bool useA = a.radius > b.radius;
    const V3 o = (useA ? v[0] : v[1]) - (useA ? a.centre : b.centre);
    const double cosStart = dot(unit(o), front(v3(p.b) - v3(p.a)));
    EXPECT_NEAR(cosStart, std::cos(p.v[2] / 2), 1e-4) << "gap";
}

void expectOval(const Piece& p, const Drawn& d) {
    const V3 ahead = front(v3(p.b) - v3(p.a));
    for (int end = 0; end < 2; ++end) {
        // corners at angles 0, 1.0472 and 3.1416 of this end
        const V3 p0 = d.vertices[end], p1 = d.vertices[4 + end], p3 = d.vertices[12 + end];
        const V3 c = 0.5 * (p0 + p3);
        const double depth = len(p0 - c), s = std::sin(1.0472), k = std::cos(1.0472);
        const double half = std::sqrt((dot(p1 - c, p1 - c) - depth * depth * k * k) / (s * s));
        expectV(c, v3(end ? p.b : p.a), end ? "second end" : "first end");
        EXPECT_NEAR(dot(unit(p0 - c), ahead), 1, 1e-6) << "depth lies along the front";
        EXPECT_NEAR(depth, p.v[2 * end], 1e-4) << "depth at end " << end;
        EXPECT_NEAR(half, p.v[2 * end + 1], 1e-4) << "half-width at end " << end;
    }
}

void expectPlate(const Piece& p, const Drawn& d) {
    ASSERT_TRUE(d.hasNormal) << "plate without its normal";
    expectV(d.normal, unit(v3(p.a)), "normal", 1e-6);
    for (int i = 0; i < 4; ++i)
        expectV(d.vertices[i], v3(p.c[i]), "corner", 1e-6);
}

void expectPiecesIn(const Figure& want, const std::vector<Drawn>& got, std::size_t first) {
    std::size_t at = first;
    for (const Piece& p : want) {
        SCOPED_TRACE(p.name);
        ASSERT_LE(at + p.blocks(), got.size() - 1) << "stream ends before this piece";
        for (int i = 0; i < p.blocks(); ++i) {
            const Drawn& d = got[at + i];
            ASSERT_EQ(d.vertices.size(), p.kind == Piece::Plate ? 4u : 24u) << "block " << i;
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
    ASSERT_EQ(got.size() - 1, blocksBefore(want, want.size())) << "blocks in the whole figure";
    expectPiecesIn(want, got, 0);
    EXPECT_EQ(got.back().materials, 0) << "nothing set after the crest";
}

} // namespace figure_test
