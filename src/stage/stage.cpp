// kendo_scene's dojo, garden and gate (scenery.h), drawn.
#include "frame.h"
#include "prims.h"
#include "scene.h"

#include <GL/gl.h>

namespace {

// The kKeepImage test has to come first: its value, -2, is no index into texturas. kNoImage, -1,
// is likewise turned into name 0 before the array is read.
void bind(int slot) {
    if (slot == kKeepImage) return;
    glBindTexture(GL_TEXTURE_2D, slot == kNoImage ? 0u : texturas[slot].id);
}

void paint(const StageColour& c) {
    if (c.set) MatC(c.r, c.g, c.b);
}

void drawSlab(const Slab& s) {
    // GL does not allow a texture to be bound between glBegin and glEnd, so this comes before the
    // quad is opened.
    bind(s.slot);
    glBegin(GL_QUADS);
    paint(s.colour);
    NorM(s.normal[0], s.normal[1], s.normal[2]);
    for (int i = 0; i < 4; ++i) {
        // glVertex3f takes the coordinate current at that moment, so each one is set before its
        // corner.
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
    // The last panel leaves slot 1 bound, which would otherwise carry over to the gate.
    glBindTexture(GL_TEXTURE_2D, 0);
    const GateShape& g = kGateShape;
    MatC(g.colour[0], g.colour[1], g.colour[2]);
    for (const Timber& t : kGate)
        grosbig(&t.a, &t.b, t.radius, g.profile, g.spacing, g.reach);
}
