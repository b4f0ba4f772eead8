// The four stage images. Every colour stays mid to light: the stage is lit dimly and each image
// is further tinted by its surface's material colour.
#include "patterns.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979;

struct Rgb {
    double r, g, b;
};

Rgb operator*(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

Image paint(const std::function<Rgb(int, int)>& at) {
    Image img{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 3)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = at(x, y);
            std::uint8_t* p = &img.rgb[(y * kSize + x) * 3];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
        }
    }
    return img;
}

// Distance from pixel centre i + 0.5 to the nearest multiple of step.
double toLine(int i, double step) {
    const double u = std::fmod(i + 0.5, step);
    return std::min(u, step - u);
}

// ---- img1: shoji ----------------------------------------------------------------------------

// A lattice bar under a pixel: its half width, the distance across it, and whether it runs
// vertically. Outer frame at the image edges (half on each side, so tiles meet in one bar), a
// middle rail each way, thin kumiko between: eight panes across, four up.
struct Bar {
    double half = 0, across = 1e9;
    bool vertical = false;
};

Bar barAt(int x, int y) {
    Bar best;
    auto consider = [&](double d, double half, bool vertical) {
        if (d < half && half > best.half) best = Bar{half, d, vertical};
    };
    consider(toLine(x, 256), 5, true);
    consider(toLine(x, 128), 3.5, true);
    consider(toLine(x, 32), 1.5, true);
    consider(toLine(y, 256), 5, false);
    consider(toLine(y, 128), 3.5, false);
    consider(toLine(y, 64), 1.5, false);
    return best;
}

Rgb lightWood(int x, int y, bool vertical, double across, double half) {
    const double along = vertical ? y : x;
    const double side = vertical ? x : y;
    const double grain = fbm(vertical ? x : along, vertical ? along : y, vertical ? 64 : 4,
                             vertical ? 4 : 64, 3, 11u);
    const double streak = 0.5 + 0.5 * std::sin(side * 2.1 + grain * 9);
    const double bevel = 1 - 0.12 * std::pow(across / half, 2);
    return Rgb{200, 160, 110} * ((0.93 + 0.07 * streak) * bevel);
}

Rgb paper(int x, int y) {
    const double fibres = fbm(x, y, 64, 16, 3, 23u) - 0.5;
    const double flecks = rand01(x, y, 29u) - 0.5;
    // Light through the paper is brightest in the middle of a pane; the bars shade its rim.
    const double cx = toLine(x, 32) / 16, cy = toLine(y, 64) / 32;
    const double glow = 0.965 + 0.035 * std::min(cx, 1.0) * std::min(cy, 1.0);
    const double rim = std::min({toLine(x, 32) - 1.5, toLine(y, 64) - 1.5, toLine(x, 128) - 3.5,
                                 toLine(y, 128) - 3.5, toLine(x, 256) - 5, toLine(y, 256) - 5});
    const double shade = rim < 2.5 ? 0.93 + 0.028 * rim : 1.0;
    return Rgb{238, 232, 214} * ((1 + 0.035 * fibres + 0.02 * flecks) * glow * shade);
}

// ---- img2: raked gravel -----------------------------------------------------------------------

Rgb gravelAt(int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    const double earth = fbm(px, py, 4, 4, 4, 41u);
    Rgb base = mix(Rgb{150, 142, 124}, Rgb{182, 174, 154}, earth);

    // Two sizes of pebble, each with its own tone, rounded: brightest in the middle and shaded
    // where it meets its neighbours.
    const Cell big = cellNoise(px, py, 40, 43u);
    const Cell small = cellNoise(px, py, 72, 47u);
    const double bigTone = 0.82 + 0.32 * (big.id % 1000) / 1000.0;
    const double smallTone = 0.86 + 0.26 * (small.id % 1000) / 1000.0;
    const double bigRound = std::min(1.0, (big.f2 - big.f1) / 3.0);
    const double smallRound = std::min(1.0, (small.f2 - small.f1) / 2.0);
    const double stones = 0.6 * bigTone * (0.84 + 0.16 * std::sqrt(bigRound)) +
                          0.4 * smallTone * (0.88 + 0.12 * std::sqrt(smallRound));

    // Raked furrows running across the image, gently wavering; sixteen per period.
    const double waver = 6 * (fbm(px, py, 2, 2, 2, 53u) - 0.5);
    const double furrow = std::sin(2 * kPi * (py + waver) / 16);
    const double rake = 1 + 0.07 * furrow;

    const double tint = rand01(x, y, 59u) - 0.5;
    return Rgb{base.r * (1 + 0.03 * tint), base.g, base.b * (1 - 0.03 * tint)} *
           (stones * rake * 1.04);
}

// ---- img3: floor boards -----------------------------------------------------------------------

// Sixteen boards of 16 pixels run along t; each has two joints, staggered from board to board,
// and every length of board has its own tone and grain.
Rgb boardsAt(int x, int y) {
    const int board = x / 16;
    const int u = x % 16;
    const int offset = static_cast<int>(rand01(board, 0, 61u) * 128);
    const int run = (y + kSize - offset) % kSize;
    const int piece = board * 2 + run / 128;
    const int v = run % 128;

    const double tone = 0.9 + 0.16 * rand01(piece, 1, 67u);
    const double phase = 10 * rand01(piece, 2, 71u);
    const double warp = fbm(x + 0.5, y + 0.5, 16, 2, 3, 73u);
    const double rings = 0.5 + 0.5 * std::sin(2 * kPi * (u * 0.23 + warp * 3.5 + phase));
    const double grain = 0.9 + 0.1 * std::pow(rings, 0.6);
    const double fine = 0.02 * (fbm(x + 0.5, y + 0.5, 128, 8, 2, 79u) - 0.5);

    double edge = 1;
    if (u == 0)
        edge = 0.62; // the gap between two boards
    else if (u == 1 || u == 15)
        edge = 0.92; // their rounded edges
    if (v == 0)
        edge = std::min(edge, 0.66); // an end joint
    else if (v == 1 || v == 127)
        edge = std::min(edge, 0.93);

    return Rgb{206, 168, 120} * (tone * (grain + fine) * edge);
}

// ---- img4: garden wall ------------------------------------------------------------------------

constexpr int kStoneTop = 72;   // rows below are the stone base
constexpr int kCopingRow = 238; // rows from here up are the tiled coping

Rgb stoneAt(int x, int y) {
    const int course = y / 24;
    const int v = y % 24;
    // Walk the course's stones, each 20 to 44 pixels long, from an offset of its own.
    int start = -static_cast<int>(rand01(course, 0, 83u) * 40);
    int stone = 0;
    int len = 20 + static_cast<int>(rand01(course, stone, 89u) * 24);
    while (start + len <= x) {
        start += len;
        ++stone;
        len = 20 + static_cast<int>(rand01(course, stone, 89u) * 24);
    }
    const int u = x - start;
    const bool mortar = u < 2 || v < 2;
    if (mortar) return Rgb{188, 182, 170} * (0.96 + 0.06 * rand01(x, y, 97u));
    const double tone = 0.84 + 0.24 * rand01(course, stone, 101u);
    const double speck = fbm(x + 0.5, y + 0.5, 32, 32, 3, 103u) - 0.5;
    const double edgeDist = std::min({u - 2, len - 1 - u, v - 2, 23 - v});
    const double edge = edgeDist < 2 ? 0.9 + 0.05 * edgeDist : 1.0;
    const Rgb hue = mix(Rgb{150, 146, 138}, Rgb{160, 148, 128}, rand01(course, stone, 107u));
    return hue * (tone * (1 + 0.12 * speck) * edge);
}

Rgb plasterAt(int x, int y) {
    const double mottle = fbm(x + 0.5, y + 0.5, 4, 4, 4, 109u) - 0.5;
    const double grain = rand01(x, y, 113u) - 0.5;
    // Rain leaves faint streaks that fade downward from the coping.
    const double streaks = fbm(x + 0.5, y + 0.5, 48, 2, 2, 127u) - 0.5;
    const double fromTop = std::clamp((y - kStoneTop) / double(kCopingRow - kStoneTop), 0.0, 1.0);
    const double weather = 1 - 0.06 * fromTop * fromTop * (0.5 + streaks);
    const double skirting = y < kStoneTop + 3 ? 0.9 : 1.0; // the shadow of the base's top edge
    return Rgb{216, 202, 174} * ((1 + 0.07 * mottle + 0.025 * grain) * weather * skirting);
}

Rgb copingAt(int x, int y) {
    // Rounded roof tiles, eight pixels apart, with the lip of the eave along the bottom.
    const double round = std::sin(kPi * ((x % 8) + 0.5) / 8);
    const double lip = y < kCopingRow + 3 ? 0.82 : 1.0;
    const double speck = 0.04 * (rand01(x, y, 131u) - 0.5);
    return Rgb{118, 120, 126} * ((0.8 + 0.3 * round + speck) * lip);
}

Rgb wallAt(int x, int y) {
    if (y < kStoneTop) return stoneAt(x, y);
    if (y >= kCopingRow) return copingAt(x, y);
    return plasterAt(x, y);
}

} // namespace

Image shoji() {
    return paint([](int x, int y) {
        const Bar bar = barAt(x, y);
        if (bar.half > 0) return lightWood(x, y, bar.vertical, bar.across, bar.half);
        return paper(x, y);
    });
}

Image gravel() {
    return paint(gravelAt);
}
Image boards() {
    return paint(boardsAt);
}
Image gardenWall() {
    return paint(wallAt);
}

Image stageImage(int slot) {
    Image (*const make[4])() = {shoji, gravel, boards, gardenWall};
    return make[slot]();
}
