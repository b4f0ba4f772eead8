// GL 1.1 per-vertex lighting, no GL here, computed as Mesa's fixed-function vertex program
// computes it on llvmpipe: the same float operations in the same order, so that where a light
// lies in a surface's plane and n.L is a rounding residue, its sign (and with it the specular
// term) comes out as Mesa's does. One-sided: the front material lights both faces with the normal
// as given. The viewer is at infinity (local viewer off); lights have no attenuation and no spot
// cone. Colours are RGBA in [0, 1].
#pragma once
#include "math3d.h"

namespace gl11 {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Material {
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{0.8f, 0.8f, 0.8f, 1};
    Rgba specular{0, 0, 0, 1};
    Rgba emission{0, 0, 0, 1};
    float shininess = 0;
};

struct Light {
    bool on = false;
    Rgba ambient{0, 0, 0, 1};
    Rgba diffuse{0, 0, 0, 1};
    Rgba specular{0, 0, 0, 1};
    Vec4 position{0, 0, 1, 0}; // eye space; w = 0 is a direction towards the light
};

constexpr int kLights = 8;

// GL's start: scene ambient 0.2, light 0 with white diffuse and specular, every light off.
struct Lighting {
    Rgba sceneAmbient{0.2f, 0.2f, 0.2f, 1};
    Light lights[kLights];
    Material front;
    Lighting();
};

// Whether Mesa lights in eye space under this (settled) modelview: when a light that is on is
// positional, or the modelview does more than turn and move. Otherwise it lights in the
// modelview's object space, with the normals as given and the lights' directions taken back
// through its inverse.
bool litInEyeSpace(const Lighting& l, const Matrix& modelview);

// A Lighting worked out once for shading many vertices: the material and light products, each
// light's position or unit direction in the space the vertices are lit in.
class Shading {
  public:
    // In eye space, or, given the settled modelview, in its object space.
    explicit Shading(const Lighting& l, const Matrix* objectSpace = nullptr);

    // The lit colour, clamped, of a vertex at `position` with normal `n`, both in the shading's
    // space. A light's specular term counts where n.L > 0 (L the unit vector to the light), as
    // (n.H)^shininess with H the half-way vector, 1 when shininess is 0. Alpha is the diffuse
    // material's. With `nl`, nl[i] gets n.L of each light i that is on.
    Rgba colour(const Vec3& position, const Vec3& n, float* nl = nullptr) const;

  private:
    struct Lamp {
        int index;
        bool directional;
        Vec3 where; // the position, or the unit direction towards a directional light
        Vec3 half;  // a directional light's half-way vector
        Rgba ambient, diffuse, specular;
    };

    Rgba base_; // emission and the scene's ambient
    float shininess_;
    Lamp lamps_[kLights];
    int count_ = 0;
};

// Shading(l).colour(eye, n), for a single vertex lit in eye space.
Rgba shade(const Lighting& l, const Vec3& eye, const Vec3& n);

} // namespace gl11
