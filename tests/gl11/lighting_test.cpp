// The layer's lighting equation on hand-worked cases, in eye space and in object space.
#include "lighting.h"

#include <gtest/gtest.h>

using namespace gl11;

namespace {

// A MatC-like material: ambient and diffuse alike, a weaker specular.
Lighting oneLight(Vec4 position) {
    Lighting l;
    l.lights[0].on = true;
    l.lights[0].position = position;
    l.front.ambient = l.front.diffuse = {0.2f, 0.3f, 0.1f, 0.5f};
    l.front.specular = {0.1f, 0.1f, 0.1f, 1};
    return l;
}

struct Case {
    const char* what;
    Vec4 light;
    Vec3 eye, normal;
    float shininess;
    Rgba want;
};

const Vec4 kFront{0, 0, 1, 0}; // GL's default: towards the viewer
const float kC = 0.8660254f;   // cos 30

// red = 0.2 * 0.2 (scene ambient) + (n.L) * 0.2 + specular 0.1; green and blue alike.
const Case kCases[] = {
    {"facing the light", kFront, {0, 0, -5}, {0, 0, 1}, 0, {0.34f, 0.46f, 0.22f, 0.5f}},
    {"facing away: ambient only", kFront, {0, 0, -5}, {0, 0, -1}, 0, {0.04f, 0.06f, 0.02f, 0.5f}},
    {"at 60 degrees: half the diffuse, all the specular",
     kFront,
     {1, 2, -5},
     {kC, 0, 0.5f},
     0,
     {0.24f, 0.31f, 0.17f, 0.5f}},
    {"shininess 10: (n.H)^10 with H along z",
     kFront,
     {0, 0, -5},
     {kC, 0, 0.5f},
     10,
     {0.1400977f, 0.2100977f, 0.0700977f, 0.5f}},
    {"positional light: L from the vertex",
     {0, 0, 5, 1},
     {3, 0, 1},
     {0, 0, 1},
     0,
     {0.30f, 0.40f, 0.20f, 0.5f}},
    {"positional light with w = 2",
     {0, 0, 10, 2},
     {3, 0, 1},
     {0, 0, 1},
     0,
     {0.30f, 0.40f, 0.20f, 0.5f}},
    {"the normal is used as given, not renormalised",
     kFront,
     {0, 0, -5},
     {0, 0, 2},
     0,
     {0.54f, 0.76f, 0.32f, 0.5f}},
};

void expectColour(const Rgba& got, const Rgba& want) {
    EXPECT_NEAR(got.r, want.r, 1e-6);
    EXPECT_NEAR(got.g, want.g, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_NEAR(got.a, want.a, 1e-6);
}

} // namespace

TEST(gl11_lighting, LitColourOfOneLight) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Lighting l = oneLight(c.light);
        l.front.shininess = c.shininess;
        expectColour(shade(l, c.eye, c.normal), c.want);
    }
}

TEST(gl11_lighting, AmbientEmissionAndClamp) {
    Lighting l = oneLight(kFront);
    l.lights[0].ambient = {0.5f, 0.5f, 0.5f, 1};
    l.front.emission = {0.01f, 0, 0, 1};
    // light ambient counts on the dark side as well: 0.04 + 0.5 * 0.2 + emission
    expectColour(shade(l, {0, 0, -5}, {0, 0, -1}), {0.15f, 0.21f, 0.07f, 0.5f});
    l.front.diffuse = {4, 4, 4, 2};
    expectColour(shade(l, {0, 0, -5}, {0, 0, 1}), {1, 1, 1, 1});
    l.lights[0].on = false;
    expectColour(shade(l, {0, 0, -5}, {0, 0, 1}), {0.05f, 0.06f, 0.02f, 1});
}

TEST(gl11_lighting, LightsAddUp) {
    Lighting l = oneLight(kFront);
    l.lights[3].on = true;
    l.lights[3].position = {0, 0, -1, 0};
    l.lights[3].diffuse = {1, 0, 0, 1};
    // light 3 shines on the back, light 0 on the front: each side sees one
    expectColour(shade(l, {0, 0, -5}, {0, 0, -1}), {0.24f, 0.06f, 0.02f, 0.5f});
    expectColour(shade(l, {0, 0, -5}, {0, 0, 1}), {0.34f, 0.46f, 0.22f, 0.5f});
}

// With only directional lights and a modelview that turns and moves, the vertices are lit in the
// modelview's object space, with the same colours: the lights are taken back, not the normals
// forward.
TEST(gl11_lighting, ObjectSpaceLightsAsEyeSpaceDoes) {
    Lighting l = oneLight({0.3f, 0.5f, 0.8f, 0});
    l.lights[2] = l.lights[0];
    l.lights[2].position = {-1, 0.2f, 0.1f, 0};
    Matrix m;
    m.rotate(40, 1, 1, 0);
    m.translate(0.5f, -2, 1);
    m.settle();
    ASSERT_FALSE(litInEyeSpace(l, m));
    const Vec3 n{0.48f, 0.6f, 0.64f}, p{1, 2, 3};
    const Vec4 e = m.values() * Vec4{p.x, p.y, p.z, 1};
    expectColour(Shading(l, &m).colour(p, n), shade(l, {e.x, e.y, e.z}, normalMatrix(m) * n));

    Mat4 stretch = Mat4::identity();
    stretch.m[0] = 2;
    Matrix stretched = m;
    stretched.multiply(stretch);
    stretched.settle();
    EXPECT_TRUE(litInEyeSpace(l, stretched));
    l.lights[2].position.w = 1;
    EXPECT_TRUE(litInEyeSpace(l, m));
    l.lights[2].on = false;
    EXPECT_FALSE(litInEyeSpace(l, m));
}
