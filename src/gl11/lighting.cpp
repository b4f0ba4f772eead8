// GL 1.1 lighting equation: emission, scene ambient and, per light, ambient, diffuse and specular.
#include "lighting.h"

#include <algorithm>
#include <cmath>

namespace gl11 {

Lighting::Lighting() {
    lights[0].diffuse = {1, 1, 1, 1};
    lights[0].specular = {1, 1, 1, 1};
}

namespace {

// Unit vector from the vertex to the light.
Vec3 towards(const Light& light, const Vec3& eye) {
    const Vec4& p = light.position;
    if (p.w == 0) return normalised({p.x, p.y, p.z});
    return normalised(Vec3{p.x / p.w, p.y / p.w, p.z / p.w} - eye);
}

bool black(const Rgba& c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

} // namespace

Rgba shade(const Lighting& l, const Vec3& eye, const Vec3& n, unsigned flip) {
    const Material& m = l.front;
    float r = m.emission.r + l.sceneAmbient.r * m.ambient.r;
    float g = m.emission.g + l.sceneAmbient.g * m.ambient.g;
    float b = m.emission.b + l.sceneAmbient.b * m.ambient.b;
    for (int i = 0; i < kLights; ++i) {
        const Light& light = l.lights[i];
        if (!light.on) continue;
        const Vec3 vp = towards(light, eye);
        const float nl = dot(n, vp);
        const float d = std::max(nl, 0.f);
        r += light.ambient.r * m.ambient.r + d * light.diffuse.r * m.diffuse.r;
        g += light.ambient.g * m.ambient.g + d * light.diffuse.g * m.diffuse.g;
        b += light.ambient.b * m.ambient.b + d * light.diffuse.b * m.diffuse.b;
        const bool facing = nl > 0;
        if (facing == (((flip >> i) & 1u) != 0)) continue;
        float s = 1;
        if (m.shininess != 0) {
            const Vec3 h = normalised(vp + Vec3{0, 0, 1});
            s = std::pow(std::max(dot(n, h), 0.f), m.shininess);
        }
        r += s * light.specular.r * m.specular.r;
        g += s * light.specular.g * m.specular.g;
        b += s * light.specular.b * m.specular.b;
    }
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(m.diffuse.a)};
}

unsigned knifeEdges(const Lighting& l, const Vec3& eye, const Vec3& n, float eps) {
    unsigned edges = 0;
    for (int i = 0; i < kLights; ++i) {
        const Light& light = l.lights[i];
        const Rgba product{light.specular.r * l.front.specular.r,
                           light.specular.g * l.front.specular.g,
                           light.specular.b * l.front.specular.b, 1};
        if (light.on && !black(product) && std::fabs(dot(n, towards(light, eye))) <= eps)
            edges |= 1u << i;
    }
    return edges;
}

} // namespace gl11
