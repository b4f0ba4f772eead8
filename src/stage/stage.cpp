// kendo_scene's dojo (16 by 16, floor y = -2, ceiling y = 3, open on z = -8), the garden beyond
// its open side and the gate at z = -24.5. Texture slots: 0 ceiling and walls, 1 garden ground
// and bank, 2 dojo floor and slopes, 3 garden walls.
#include "frame.h"
#include "prims.h"
#include "scene.h"

#include <GL/gl.h>

namespace {

constexpr int kKeep = -2; // leave the bound texture as it is
constexpr int kNone = -1; // bind texture name 0: material colour only

struct Colour {
    bool set;
    float r, g, b;
};

// Floor, garden ground and ceiling: always filled, with texture coordinates that repeat.
struct Slab {
    int slot;
    Colour colour;
    float normal[3];
    float st[4][2];
    Point c[4];
};

const Slab kSlabs[3] = {
    {2,
     {true, 0.4f, 0.75f, 0.65f},
     {0, 1, 0},
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {{-8, -2, -8}, {8, -2, -8}, {8, -2, 8}, {-8, -2, 8}}},
    {1,
     {true, 0.65f, 0.6f, 0.4f},
     {0, 1, 0},
     {{0, 0}, {3, 0}, {3, 2}, {0, 2}},
     {{20, -2, -8}, {-20, -2, -8}, {-20, -2, -25}, {20, -2, -25}}},
    {0,
     {true, 0.6f, 0.7f, 0.4f},
     {0, -1, 0},
     {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
     {{-8, 3, -8}, {8, 3, -8}, {8, 3, 8}, {-8, 3, 8}}},
};

// Walls, slopes, water and bank: drawn through cuadri, so they follow the draw mode.
struct Panel {
    int bind;
    Colour colour;
    float normal[3];
    Point c[4];
};

const Panel kPanels[11] = {
    // The dojo walls keep the ceiling's image; one colour for all four.
    {kKeep,
     {true, 0.6f, 0.6f, 0.4f},
     {1, 0, 0},
     {{-8, 6, 8}, {-8, -2, 8}, {-8, -2, -8}, {-8, 6, -8}}},
    {kKeep, {false, 0, 0, 0}, {0, 0, -1}, {{-8, 6, 8}, {-8, -2, 8}, {8, -2, 8}, {8, 6, 8}}},
    {kKeep, {false, 0, 0, 0}, {-1, 0, 0}, {{8, 6, -8}, {8, -2, -8}, {8, -2, 8}, {8, 6, 8}}},
    {kKeep, {false, 0, 0, 0}, {0, 0, -1}, {{8, 6, -8}, {8, 3, -8}, {-8, 3, -8}, {-8, 6, -8}}},
    // Slopes outside the side walls.
    {2, {true, 0.3f, 0.7f, 0.55f}, {0, 1, -1}, {{20, -2, -8}, {8, -2, -8}, {8, 6, 0}, {20, 2, 0}}},
    {kKeep,
     {true, 0.5f, 0.7f, 0.5f},
     {0, 1, -2},
     {{-25, -2, -8}, {-8, -2, -8}, {-8, 7, 0}, {-25, 9, 0}}},
    // Garden walls.
    {3,
     {true, 0.6f, 0.6f, 0.5f},
     {1, 0, 0},
     {{-20, -2, -25}, {-20, 4, -25}, {-20, 4, -4}, {-20, -2, -4}}},
    {kKeep,
     {true, 0.65f, 0.65f, 0.55f},
     {0, 0, 1},
     {{-20, -2, -25}, {-20, 8, -25}, {20, 8, -25}, {20, -2, -25}}},
    // Water channel, then the bank beyond it.
    {kNone,
     {true, 0, 0.2f, 0.25f},
     {0, 1, 0},
     {{20, -4, -32}, {26, -4, -32}, {26, -4, 12}, {20, -4, 12}}},
    {1,
     {true, 0.1f, 0.4f, 0.35f},
     {-1, 1, 0},
     {{25, -5, -28}, {35, 10, -28}, {35, 8, 8}, {25, -5, 8}}},
    {kKeep,
     {true, 0.08f, 0.3f, 0.25f},
     {-1, 1, 1},
     {{35, 10, -28}, {15, 6, -32}, {15, -5, -32}, {35, -5, -28}}},
};

// The gate's timbers: pointed at their B ends, nearly straight (profile exponent 0.02).
struct Timber {
    Point a, b;
    float radius;
};

const Timber kGate[5] = {
    {{-2.5f, -2, -24.5f}, {-2.5f, 6.5f, -24.5f}, 0.5f},
    {{2.5f, -2, -24.5f}, {2.5f, 6.5f, -24.5f}, 0.4f},
    {{4, 3, -24.5f}, {-4, 3, -24.5f}, 0.4f},
    {{5, 5, -24.5f}, {-5, 5, -24.5f}, 0.4f},
    {{0, 5, -24.5f}, {0, 3, -24.5f}, 0.3f},
};

void bind(int slot) {
    if (slot == kKeep) return;
    glBindTexture(GL_TEXTURE_2D, slot == kNone ? 0u : texturas[slot].id);
}

void paint(const Colour& c) {
    if (c.set) MatC(c.r, c.g, c.b);
}

void drawSlab(const Slab& s) {
    bind(s.slot);
    glBegin(GL_QUADS);
    paint(s.colour);
    NorM(s.normal[0], s.normal[1], s.normal[2]);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(s.st[i][0], s.st[i][1]);
        glVertex3f(s.c[i].x, s.c[i].y, s.c[i].z);
    }
    glEnd();
}

void drawPanel(const Panel& p) {
    bind(p.bind);
    paint(p.colour);
    NorM(p.normal[0], p.normal[1], p.normal[2]);
    cuadri(&p.c[0], &p.c[1], &p.c[2], &p.c[3]);
}

} // namespace

void drawStage() {
    for (const Slab& s : kSlabs)
        drawSlab(s);
    for (const Panel& p : kPanels)
        drawPanel(p);
    glBindTexture(GL_TEXTURE_2D, 0);
    MatC(0.8f, 0.5f, 0.3f);
    for (const Timber& t : kGate)
        grosbig(&t.a, &t.b, t.radius, 0.02f, 2, 0);
}
