// Deterministic noise for the texture tool: integer hashing, and value and cell noise that repeat
// every 256 pixels along both axes, so the images built from them tile without a seam.
#pragma once
#include <cstdint>

constexpr int kSize = 256; // image width and height, and the period of every noise

// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t hash3(int x, int y, std::uint32_t seed);
// The hash as a number in [0, 1).
double rand01(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1] at pixel (px, py), on a lattice of cx by cy cells per image.
double valueNoise(double px, double py, int cx, int cy, std::uint32_t seed);
// Octaves of value noise, each with twice the cells and half the weight; in [0, 1].
double fbm(double px, double py, int cx, int cy, int octaves, std::uint32_t seed);

// Cell noise on cells by cells jittered points: distances in pixels to the nearest and the
// second nearest point, and an id of the nearest point's cell.
struct Cell {
    double f1, f2;
    std::uint32_t id;
};
Cell cellNoise(double px, double py, int cells, std::uint32_t seed);
