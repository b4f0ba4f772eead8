// GL 1.1 lighting equation: emission and scene ambient, then per light its ambient, diffuse and
// specular terms, added in Mesa's order.
#include "lighting.h"

#include <cmath>

namespace gl11 {

Lighting::Lighting() {
    lights[0].diffuse = {1, 1, 1, 1};
    lights[0].specular = {1, 1, 1, 1};
}

namespace {

float clamp01(float v) {
    return v > 1 ? 1 : v > 0 ? v : 0; // NaN gives 0
}

Rgba product(const Rgba& a, const Rgba& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1};
}

Vec3 xyz(const Vec4& v) {
    return {v.x, v.y, v.z};
}

// a / |a| as the vertex program normalises: 1 / sqrt(|a.a|) times each (a.a is never negative).
Vec3 unit(const Vec3& a) {
    const float k = 1.0f / std::sqrt(dot(a, a));
    return k * a;
}

} // namespace

bool litInEyeSpace(const Lighting& l, const Matrix& modelview) {
    for (const Light& light : l.lights)
        if (light.on && light.position.w != 0) return true;
    return !modelview.lengthPreserving();
}

Shading::Shading(const Lighting& l, const Matrix* objectSpace) : shininess_(l.front.shininess) {
    const Material& m = l.front;
    base_ = {l.sceneAmbient.r * m.ambient.r + m.emission.r,
             l.sceneAmbient.g * m.ambient.g + m.emission.g,
             l.sceneAmbient.b * m.ambient.b + m.emission.b, clamp01(m.diffuse.a)};
    // The viewer's direction, (0, 0, 1) in eye space, as the half-way vectors take it.
    Vec3 eyeZ{0, 0, 1};
    if (objectSpace) {
        const float* mv = objectSpace->values().m;
        eyeZ = {mv[2], mv[6], mv[10]};
    }
    for (int i = 0; i < kLights; ++i) {
        const Light& light = l.lights[i];
        if (!light.on) continue;
        Vec4 p = light.position;
        if (objectSpace) p = objectSpace->inverse() * p;
        Lamp& lamp = lamps_[count_++];
        lamp.index = i;
        lamp.directional = p.w == 0;
        if (lamp.directional) {
            lamp.where = normalised(xyz(p));
            const Vec3 h = lamp.where;
            lamp.half = normalised({h.x + eyeZ.x, h.y + eyeZ.y, h.z + eyeZ.z});
        } else {
            lamp.where = (1.0f / p.w) * xyz(p);
        }
        lamp.ambient = product(light.ambient, m.ambient);
        lamp.diffuse = product(light.diffuse, m.diffuse);
        lamp.specular = product(light.specular, m.specular);
    }
}

// Per light: the ambient, then n.L times the diffuse, then the specular, each added to the sum so
// far. n.L > 0 decides the specular term.
Rgba Shading::colour(const Vec3& position, const Vec3& n, float* nl) const {
    float r = base_.r, g = base_.g, b = base_.b;
    for (int i = 0; i < count_; ++i) {
        const Lamp& lamp = lamps_[i];
        const Vec3 vp = lamp.directional ? lamp.where : unit(lamp.where - position);
        const float d = dot(n, vp);
        if (nl) nl[lamp.index] = d;
        r = lamp.ambient.r + r;
        g = lamp.ambient.g + g;
        b = lamp.ambient.b + b;
        // Where n.L is not positive the diffuse term adds 0 and the specular none: nothing.
        if (!(d > 0)) continue;
        r = d * lamp.diffuse.r + r;
        g = d * lamp.diffuse.g + g;
        b = d * lamp.diffuse.b + b;
        if (shininess_ == 0) {
            r = lamp.specular.r + r; // 1 times the specular: the same bits
            g = lamp.specular.g + g;
            b = lamp.specular.b + b;
            continue;
        }
        const Vec3 h = lamp.directional ? lamp.half : unit({vp.x, vp.y, vp.z + 1});
        const float nh = dot(n, h);
        const float s = std::pow(nh > 0 ? nh : 0, shininess_);
        r = s * lamp.specular.r + r;
        g = s * lamp.specular.g + g;
        b = s * lamp.specular.b + b;
    }
    return {clamp01(r), clamp01(g), clamp01(b), base_.a};
}

Rgba shade(const Lighting& l, const Vec3& eye, const Vec3& n) {
    return Shading(l).colour(eye, n);
}

} // namespace gl11
