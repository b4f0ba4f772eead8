// Feedback buffers parsed, the layer's vertices clipped the way feedback reports them, and the
// two compared vertex by vertex.
#include "feedback.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace gl11_test {

using gl11::Rgba;
using gl11::Vec4;

// Reads a GL feedback buffer into primitives, works out from the layer's lit vertices what that
// buffer should hold, and matches the two sides. One side comes from parseFeedback; the other goes
// through expect for each vertex, then feedbackOf, which splits and clips in clip space. Only
// compare divides by w, so clipping has to come first. There both sides go into Points grids that
// drop exact duplicates, and each grid is searched for the other's vertices. Results add up in the
// caller's Tally.
std::vector<FbPrim> parseFeedback(const float* b, int n) {
    std::vector<FbPrim> out;
    int i = 0;
    const auto vertices = [&](bool line, int count) {
        // A vertex takes seven floats: x, y, z, then r, g, b, a. The check covers the whole
        // primitive before any of it is read; a line at i = 1 needs n to be at least 15.
        if (i + 7 * count > n) throw std::runtime_error("feedback buffer ends inside a primitive");
        FbPrim p{line, {}};
        // i is the outer loop's own position, so when the lambda returns it stands on the next
        // token.
        for (int k = 0; k < count; ++k, i += 7)
            p.v.push_back({b[i], b[i + 1], b[i + 2], {b[i + 3], b[i + 4], b[i + 5], b[i + 6]}});
        out.push_back(std::move(p));
    };
    while (i < n) {
        const auto token = static_cast<GLenum>(b[i++]);
        switch (token) {
        case GL_POLYGON_TOKEN:
            vertices(false, static_cast<int>(b[i++]));
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            vertices(true, 2);
            break;
        case GL_PASS_THROUGH_TOKEN:
            // A pass-through token carries one value, which has to be stepped over or it would be
            // read as a token.
            ++i;
            break;
        default:
            throw std::runtime_error("feedback token " + std::to_string(token));
        }
    }
    return out;
}

Expected expect(const gl11::Context::Lit& v, const gl11::Lighting& l) {
    Expected e{v.clip, v.colour, false};
    if (!v.lit) return e;
    for (int i = 0; i < gl11::kLights; ++i) {
        const gl11::Light& light = l.lights[i];
        const gl11::Rgba& m = l.front.specular;
        // If the product is zero in red, green and blue, the specular term adds nothing whichever
        // sign n.L has, so such a light makes no knife edge.
        const bool shiny = light.specular.r * m.r != 0 || light.specular.g * m.g != 0 ||
                           light.specular.b * m.b != 0;
        if (light.on && shiny && std::fabs(v.nl[i]) <= kKnifeEdge) e.knifeEdge = true;
    }
    return e;
}

namespace {

Rgba lerp(const Rgba& a, const Rgba& b, float t) {
    return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b),
            a.a + t * (b.a - a.a)};
}

Expected between(const Expected& a, const Expected& b, float t) {
    return {{a.clip.x + t * (b.clip.x - a.clip.x), a.clip.y + t * (b.clip.y - a.clip.y),
             a.clip.z + t * (b.clip.z - a.clip.z), a.clip.w + t * (b.clip.w - a.clip.w)},
            lerp(a.colour, b.colour, t),
            a.knifeEdge || b.knifeEdge};
}

// Signed distance inside clip plane k: w - x, w + x, w - y, w + y, w - z, w + z.
float inside(const Vec4& c, int k) {
    const float coord[3] = {c.x, c.y, c.z};
    return c.w + (k % 2 == 0 ? -coord[k / 2] : coord[k / 2]);
}

// Sutherland-Hodgman against the six planes; a line is a two-vertex open polygon.
std::vector<Expected> clipped(std::vector<Expected> poly, bool line) {
    for (int k = 0; k < 6 && !poly.empty(); ++k) {
        std::vector<Expected> kept;
        const std::size_t n = poly.size();
        // A polygon has a closing edge from the last vertex back to the first, a line has not. The
        // loop above stops on an empty poly, so n - 1 cannot wrap round.
        for (std::size_t i = 0; i < (line ? n - 1 : n); ++i) {
            const Expected& a = poly[i];
            const Expected& b = poly[(i + 1) % n];
            const float da = inside(a.clip, k), db = inside(b.clip, k);
            if (da >= 0 && (!line || i == 0)) kept.push_back(a);
            // The ends lie on different sides, so da - db is not zero: da = 1 and db = -3 give t =
            // 0.25. With da = 0 and db negative, t = 0 repeats a, and Points::add later drops the
            // copy.
            if ((da >= 0) != (db >= 0)) kept.push_back(between(a, b, da / (da - db)));
            // In a polygon b is kept when it starts the next edge; a line's last vertex starts
            // none, so it is added here.
            if (line && db >= 0) kept.push_back(b);
        }
        poly = std::move(kept);
    }
    if (line && poly.size() != 2) poly.clear();
    return poly;
}

} // namespace

std::vector<ExpectedPrim> feedbackOf(unsigned mode, const std::vector<Expected>& v) {
    std::vector<ExpectedPrim> out;
    const auto add = [&](bool line, std::vector<Expected> p) {
        p = clipped(std::move(p), line);
        if (!p.empty()) out.push_back({line, std::move(p)});
    };
    const std::size_t n = v.size();
    // Any other mode yields no primitives.
    if (mode == GL_QUADS) {
        // Left-over vertices make no quad: with n = 6 only q = 0 runs.
        for (std::size_t q = 0; q + 3 < n; q += 4) {
            add(false, {v[q], v[q + 1], v[q + 3]});
            add(false, {v[q + 1], v[q + 2], v[q + 3]});
        }
    } else if (mode == GL_LINE_STRIP) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            add(true, {v[i], v[i + 1]});
    }
    return out;
}

namespace {

double colourDistance(const Rgba& a, const Rgba& b) {
    return std::max(
        {std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
}

struct Window {
    float x, y, z;
};

// Takes a viewport at the origin and a depth range of 0 to 1. With x = 1, w = 2 and width 540, x
// becomes (0.5 + 1) * 0.5 * 540 = 405.
Window toWindow(const Vec4& c, int width, int height) {
    return {(c.x / c.w + 1) * 0.5f * width, (c.y / c.w + 1) * 0.5f * height,
            (c.z / c.w + 1) * 0.5f};
}

template <class P> std::string describe(const P& p) {
    char s[180];
    std::snprintf(s, sizeof s, "%s%s at (%.3f, %.3f, %.6f) rgba %.4f %.4f %.4f %.4f",
                  p.line ? "line vertex" : "vertex", p.knifeEdge ? " at a knife edge" : "", p.x,
                  p.y, p.z, p.colour.r, p.colour.g, p.colour.b, p.colour.a);
    return s;
}

} // namespace

namespace {

// One distinct vertex of a frame: its kind of primitive, window position, colour.
struct Point {
    bool line;
    float x, y, z;
    Rgba colour;
    bool knifeEdge;
};

// Points on a grid of one-pixel cells, each point kept once.
class Points {
  public:
    void add(const Point& p) {
        auto& cell = cells_[key(cellOf(p.x), cellOf(p.y))];
        // Only exact equality merges points; those a rounding apart stay separate. The knife-edge
        // flag is not compared, so the first copy's flag stays.
        for (const Point& q : cell)
            if (q.line == p.line && q.x == p.x && q.y == p.y && q.z == p.z &&
                colourDistance(q.colour, p.colour) == 0)
                return;
        cell.push_back(p);
    }
    template <class F> void each(F f) const {
        for (const auto& cell : cells_)
            for (const Point& p : cell.second)
                f(p);
    }
    // The point of the same kind within kPixels and kDepth of p whose colour comes closest to
    // p's; null if none is that near.
    const Point* nearest(const Point& p, double* colour) const {
        const Point* best = nullptr;
        *colour = 1e30;
        // A match may lie across a cell border, as 9.995 and 10.002 do, so the neighbouring cells
        // are searched too. This suffices only while kPixels is at most one cell.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto cell = cells_.find(key(cellOf(p.x) + dx, cellOf(p.y) + dy));
                if (cell == cells_.end()) continue;
                for (const Point& q : cell->second) {
                    if (q.line != p.line || std::hypot(q.x - p.x, q.y - p.y) > kPixels ||
                        std::fabs(q.z - p.z) > kDepth)
                        continue;
                    // Vertices of several faces can share a position with different colours, so
                    // colour decides among those in reach.
                    const double d = colourDistance(p.colour, q.colour);
                    if (d < *colour) *colour = d, best = &q;
                }
            }
        return best;
    }

  private:
    // floor keeps cells one pixel wide below zero as well: -0.3 goes to cell -1, where a bare cast
    // would give 0.
    static long cellOf(float v) { return static_cast<long>(std::floor(v)); }
    static long long key(long x, long y) {
        // The mask keeps a negative y's sign bits out of the half that holds x.
        return (static_cast<long long>(x) << 32) ^ (y & 0xffffffff);
    }
    std::map<long long, std::vector<Point>> cells_;
};

} // namespace

void compare(const std::vector<FbPrim>& mesa, const std::vector<ExpectedPrim>& layer, int width,
             int height, const std::string& where, Tally& t) {
    const auto fault = [&](const std::string& what) {
        // The list stops at 20 faults for the whole Tally, while the counts go on.
        if (t.faults.size() < 20) t.faults.push_back(where + ": " + what);
    };
    Points theirs, ours;
    for (const FbPrim& p : mesa)
        for (const FbVertex& v : p.v)
            theirs.add({p.line, v.x, v.y, v.z, v.colour, false});
    for (const ExpectedPrim& p : layer)
        for (const Expected& v : p.v) {
            const Window w = toWindow(v.clip, width, height);
            ours.add({p.line, w.x, w.y, w.z, v.colour, v.knifeEdge});
        }
    // Every vertex Mesa gave must be one of the layer's...
    theirs.each([&](const Point& m) {
        double colour;
        const Point* l = ours.nearest(m, &colour);
        ++t.vertices;
        // Returning here keeps the 1e30 that nearest leaves in colour out of worstColour.
        if (!l) return fault(describe(m) + ": the layer has no vertex there");
        t.worstColour = std::max(t.worstColour, colour);
        // A knife edge is counted but not excused: the colour check below applies to it as well.
        if (l->knifeEdge) ++t.knifeEdge, t.knifeEdgeLit += colour <= kColour;
        if (colour > kColour)
            fault(describe(*l) + ": Mesa's colour there differs by " +
                  std::to_string(colour * 255) + " of 255");
    });
    // ... and every vertex of the layer one of Mesa's.
    ours.each([&](const Point& l) {
        double colour;
        if (!theirs.nearest(l, &colour) || colour > kColour)
            fault(describe(l) + ": the layer's vertex is not among Mesa's");
    });
}

} // namespace gl11_test
