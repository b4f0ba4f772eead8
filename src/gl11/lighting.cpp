// GL 1.1 lighting equation: emission, scene ambient and, per light, ambient, diffuse and specular.
#include "lighting.h"

#include <algorithm>
#include <cmath>

namespace gl11 {

// Lights vertices in two stages. Building a Shading folds emission, scene ambient and the ambient
// of the lights that are on into one base colour, and packs those lights into lamps with their
// material products ready. Its colour method then starts from that base and adds diffuse and
// specular per vertex. knifeEdges walks the same lamps and returns a mask in the form that colour
// takes as flip. A Shading copies what it needs, so later changes to the Lighting do not reach it,
// and the free functions build a new one on each call.
Lighting::Lighting() {
    lights[0].diffuse = {1, 1, 1, 1};
    lights[0].specular = {1, 1, 1, 1};
}

namespace {

bool black(const Rgba& c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

Rgba product(const Rgba& a, const Rgba& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1};
}

} // namespace

Shading::Shading(const Lighting& l) : shininess_(l.front.shininess) {
    const Material& m = l.front;
    base_ = {m.emission.r + l.sceneAmbient.r * m.ambient.r,
             m.emission.g + l.sceneAmbient.g * m.ambient.g,
             m.emission.b + l.sceneAmbient.b * m.ambient.b, clamp01(m.diffuse.a)};
    for (int i = 0; i < kLights; ++i) {
        const Light& light = l.lights[i];
        if (!light.on) continue;
        const Rgba ambient = product(light.ambient, m.ambient);
        base_.r += ambient.r, base_.g += ambient.g, base_.b += ambient.b;
        const Vec4& p = light.position;
        // Lamps are packed without gaps, so the bit has to carry the light's own number: with
        // lights 0 and 3 on, lamps_[1].bit is 8.
        Lamp& lamp = lamps_[count_++];
        lamp.bit = 1u << i;
        lamp.directional = p.w == 0;
        lamp.where =
            lamp.directional ? normalised({p.x, p.y, p.z}) : Vec3{p.x / p.w, p.y / p.w, p.z / p.w};
        lamp.diffuse = product(light.diffuse, m.diffuse);
        lamp.specular = product(light.specular, m.specular);
        lamp.shiny = !black(lamp.specular);
    }
}

// Unit vector from the vertex to the light.
Vec3 Shading::towards(const Lamp& lamp, const Vec3& eye) const {
    return lamp.directional ? lamp.where : normalised(lamp.where - eye);
}

Rgba Shading::colour(const Vec3& eye, const Vec3& n, unsigned flip) const {
    float r = base_.r, g = base_.g, b = base_.b;
    for (int i = 0; i < count_; ++i) {
        const Lamp& lamp = lamps_[i];
        const Vec3 vp = towards(lamp, eye);
        const float nl = dot(n, vp);
        if (nl > 0) {
            r += nl * lamp.diffuse.r;
            g += nl * lamp.diffuse.g;
            b += nl * lamp.diffuse.b;
        }
        // With the flip bit clear this skips the highlight when nl <= 0; with it set, when nl > 0.
        // Diffuse above is not affected by flip.
        if (!lamp.shiny || (nl > 0) == ((flip & lamp.bit) != 0)) continue;
        float s = 1;
        if (shininess_ != 0) {
            const Vec3 h = normalised(vp + Vec3{0, 0, 1});
            // The clamp keeps the base from going negative, where pow with a fractional exponent
            // gives NaN.
            s = std::pow(std::max(dot(n, h), 0.f), shininess_);
        }
        r += s * lamp.specular.r;
        g += s * lamp.specular.g;
        b += s * lamp.specular.b;
    }
    return {clamp01(r), clamp01(g), clamp01(b), base_.a};
}

unsigned Shading::knifeEdges(const Vec3& eye, const Vec3& n, float eps) const {
    unsigned edges = 0;
    for (int i = 0; i < count_; ++i)
        if (lamps_[i].shiny && std::fabs(dot(n, towards(lamps_[i], eye))) <= eps)
            edges |= lamps_[i].bit;
    return edges;
}

Rgba shade(const Lighting& l, const Vec3& eye, const Vec3& n, unsigned flip) {
    return Shading(l).colour(eye, n, flip);
}

unsigned knifeEdges(const Lighting& l, const Vec3& eye, const Vec3& n, float eps) {
    return Shading(l).knifeEdges(eye, n, eps);
}

} // namespace gl11
