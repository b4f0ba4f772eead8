// GL 1.1 per-vertex lighting in eye space, no GL here. One-sided: the front material lights both
// faces with the normal as given. The viewer is at infinity (local viewer off); lights have no
// attenuation and no spot cone. Colours are RGBA in [0, 1].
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

// A Lighting worked out once for shading many vertices: the light and material products, the
// ambient sum, the unit direction of each directional light.
class Shading {
  public:
    explicit Shading(const Lighting& l);

    // The lit colour, clamped, of a vertex at eye position `eye` with eye-space normal `n`. A
    // light's specular term counts where n.L > 0 (L the unit vector to the light), as
    // (n.H)^shininess with H the half-way vector, 1 when shininess is 0; for the lights whose bit
    // is set in `flip` that decision is reversed. Alpha is the diffuse material's.
    Rgba colour(const Vec3& eye, const Vec3& n, unsigned flip = 0) const;

    // The lights (bit i for light i) that are on, have a specular product that is not black, and
    // meet this vertex with |n.L| <= eps: there the specular decision is a matter of rounding.
    unsigned knifeEdges(const Vec3& eye, const Vec3& n, float eps) const;

  private:
    struct Lamp {
        unsigned bit;
        bool directional;
        Vec3 where; // the position, or the unit direction towards a directional light
        Rgba diffuse, specular;
        bool shiny; // a specular product that is not black
    };
    Vec3 towards(const Lamp& lamp, const Vec3& eye) const;

    Rgba base_; // emission and every ambient term
    float shininess_;
    Lamp lamps_[kLights];
    int count_ = 0;
};

// Shading(l).colour(eye, n, flip) and Shading(l).knifeEdges(eye, n, eps), for a single vertex.
Rgba shade(const Lighting& l, const Vec3& eye, const Vec3& n, unsigned flip = 0);
unsigned knifeEdges(const Lighting& l, const Vec3& eye, const Vec3& n, float eps);

} // namespace gl11
