// Hashing, periodic value noise and periodic cell noise for the texture tool.
#include "noise.h"

#include <cmath>

namespace {

// Derives all its randomness from hash3, which keeps no state, so equal arguments give equal
// noise. valueNoise blends hashed lattice corners, fbm adds up finer and finer layers of it, and
// cellNoise measures distances to one hashed point per cell. Lattice indices are wrapped before
// they are hashed, which makes the results repeat; cell counts must therefore be positive.
int wrap(int i, int n) {
    return ((i % n) + n) % n;
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

std::uint32_t hash3(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double rand01(int x, int y, std::uint32_t seed) {
    return hash3(x, y, seed) / 4294967296.0;
}

double valueNoise(double px, double py, int cx, int cy, std::uint32_t seed) {
    const double x = px * cx / kSize;
    const double y = py * cy / kSize;
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double fx = smooth(x - ix);
    const double fy = smooth(y - iy);
    // With cx = 4 and px = 250, ix is 3 and its right neighbour 4 wraps to 0, so the image's right
    // edge blends into its left.
    const int x0 = wrap(ix, cx), x1 = wrap(ix + 1, cx);
    const int y0 = wrap(iy, cy), y1 = wrap(iy + 1, cy);
    const double a = rand01(x0, y0, seed), b = rand01(x1, y0, seed);
    const double c = rand01(x0, y1, seed), d = rand01(x1, y1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double fbm(double px, double py, int cx, int cy, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling keeps the cell counts whole, so each octave still repeats with the image; the
        // shifted seed stops the octaves from lining up.
        sum += weight * valueNoise(px, py, cx << o, cy << o, seed + 101u * o);
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

Cell cellNoise(double px, double py, int cells, std::uint32_t seed) {
    const double size = static_cast<double>(kSize) / cells;
    const int ix = static_cast<int>(std::floor(px / size));
    const int iy = static_cast<int>(std::floor(py / size));
    Cell out{1e9, 1e9, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = ix + dx, gy = iy + dy;
            const int wx = wrap(gx, cells), wy = wrap(gy, cells);
            // Placed by the unwrapped cell but jittered by the wrapped one, so a point beyond the
            // edge is the exact copy of the one on the far side.
            const double fx = (gx + 0.1 + 0.8 * rand01(wx, wy, seed)) * size;
            const double fy = (gy + 0.1 + 0.8 * rand01(wx, wy, seed + 7u)) * size;
            const double d = std::hypot(px - fx, py - fy);
            if (d < out.f1) {
                out.f2 = out.f1;
                out.f1 = d;
                out.id = hash3(wx, wy, seed + 13u);
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    }
    return out;
}
