// The swordsman's body regions over a FigureStyle, and the figure's placement in the world.
#include "figure.h"

#include "joints.h"
#include "prims.h"

#include <GL/gl.h>

namespace {

// Every tube of the figure orients its cross-section by the figure's front.
const Point kFront = {0, 0, 1};

struct Tube {
    Point a, b;
    float r0, r1, gap;
};

struct Oval {
    Point a, b;
    float depth0, half0, depth1, half1; // semi-axes along kFront and across, at a then at b
};

// first: whether this piece is the first of its kind in the figure, for Paint::First.
void paint(const Paint& p, bool first) {
    if (p.mode == Paint::Each || (p.mode == Paint::First && first)) MatC(p.c.r, p.c.g, p.c.b);
}

void face(const Face& f) {
    NorM(f.n.x, f.n.y, f.n.z);
    cuadri(&f.c[0], &f.c[1], &f.c[2], &f.c[3]);
}

template <int N> void tubes(const Tube (&t)[N]) {
    for (const Tube& x : t)
        conang(&x.a, &x.b, &kFront, x.r0, x.r1, x.gap);
}

// Upper arm, forearm, hand (drawn from the hand end back to the wrist), and the sword on the
// arm that carries it.
void drawArm(const FigureStyle& st, int side, const float arm[4]) {
    const bool der = side > 0;
    const ArmPoints j = armPoints(side, arm, st.swordLength);
    paint(st.upperArm, der);
    grosbig(&j.S, &j.E, 0.16f, 0.6f, 1, 0.15f);
    paint(st.forearm, der);
    grosbig(&j.E, &j.W, 0.14f, 0.7f, 0.6f, 0.15f);
    paint(st.hand, der);
    grosbig(&j.T, &j.W, 0.12f, 0.7f, der ? 0.7f : 0.6f, der ? 0.3f : 0.25f);
    if (st.swordSide != side) return;
    paint(st.sword, true);
    grosbig(&j.T, &j.tip, 0.05f, 0.7f, st.swordSpacing, 0.25f);
}

// Thigh, shin and, where drawn, the foot in the shin's colour.
void drawLeg(const FigureStyle& st, int side, float thigh, float shin) {
    const bool first = side > 0;
    const LegPoints j = legPoints(side, thigh, shin);
    paint(st.thigh, first);
    grosbig(&j.H, &j.K, 0.19f, 0.35f, 1, 0.2f);
    paint(st.shin, first);
    grosbig(&j.K, &j.A, 0.17f, 0.8f, 0.5f, st.shinOvershoot);
    if (st.feet) grosbig(&j.toe, &j.heel, 0.1f, first ? 1.5f : 1.8f, 1.5f, 0);
}

void drawHipBar(const FigureStyle& st) {
    const Point a = {st.hipX, -0.1f, 0}, b = {-st.hipX, -0.1f, 0};
    paint(st.hip, true);
    grosbig(&a, &b, st.hipRadius, 0.1f, 1, 0);
}

// Each side's lift is taken just before that side's quads, the +x side first.
void drawShoulderPlates(const FigureStyle& st, float derSwing, float izqSwing) {
    const PlateLift down = {0, 0, 0};
    const PlateLift right = st.platesLift ? plateLift(derSwing, kPlusXFoldFrom) : down;
    paint(st.plates, true);
    face(plateBack(1));
    face(plateFront(1, right));
    const PlateLift left = st.platesLift ? plateLift(izqSwing, kMinusXFoldFrom) : down;
    face(plateBack(-1));
    face(plateFront(-1, left));
}

void drawTorso(const FigureStyle& st) {
    static const Oval bands[] = {
        {{0, 1.05f, 0}, {0, 0.95f, 0}, 0.1f, 0.2f, 0.32f, 0.55f},  // collar
        {{0, 0.95f, 0}, {0, 0.5f, 0}, 0.32f, 0.55f, 0.22f, 0.27f}, // chest
        {{0, 0.5f, 0}, {0, 0, 0}, 0.22f, 0.27f, 0.2f, 0.26f},      // belly
    };
    paint(st.torso, true);
    for (const Oval& o : bands)
        congral(&o.a, &o.b, &kFront, o.depth0, o.half0, o.depth1, o.half1);
}

void drawSkirt(const float legs[4]) {
    const Skirt s = skirtTerms(legs);
    MatC(0.55f, 0.4f, 0.3f);
    face(skirtFront(s));
    face(skirtBack(s));
}

void drawWaist() {
    MatC(0.5f, 0.35f, 0.3f);
    for (const Face& f : kWaistPlates)
        face(f);
}

void drawScabbard() {
    const Point a = {0.3f, 0.2f, 0.35f}, b = {0.24f, -0.5f, -1.6f};
    MatC(0.2f, 0.2f, 0.5f);
    grosbig(&a, &b, 0.05f, 0.02f, 2, 0);
}

// Two flap bands open toward the face, then the closed dome.
void drawHelmet(const FigureStyle& st) {
    static const Tube pieces[] = {
        {{0, 1.51f, 0}, {0, 1.25f, 0}, 0.25f, 0.3f, 2},
        {{0, 1.25f, 0}, {0, 1.1f, 0}, 0.3f, 0.4f, 2},
        {{0, 1.49f, 0}, {0, 1.6f, 0}, 0.25f, 0.15f, 0},
        {{0, 1.6f, 0}, {0, 1.7f, 0}, 0.15f, 0, 0},
    };
    paint(st.helmet, true);
    tubes(pieces);
}

void drawHead(const FigureStyle& st) {
    static const Tube pieces[] = {
        {{0, 0.9f, 0}, {0, 1.1f, 0}, 0.12f, 0.12f, 0}, // neck
        {{0, 1.1f, 0}, {0, 1.2f, 0}, 0.12f, 0.22f, 0}, // chin
        {{0, 1.2f, 0}, {0, 1.5f, 0}, 0.22f, 0.15f, 0}, // head
    };
    paint(st.head, true);
    tubes(pieces);
}

// Two horns tapering to their upper outer tips, and the cross-bar joining their lower ends.
void drawCrest(const FigureStyle& st) {
    static const Tube pieces[] = {
        {{0.3f, 1.8f, 0.2f}, {0.15f, 1.5f, 0.25f}, 0, 0.02f, 0},
        {{-0.3f, 1.8f, 0.2f}, {-0.15f, 1.5f, 0.25f}, 0, 0.02f, 0},
        {{-0.15f, 1.5f, 0.25f}, {0.15f, 1.5f, 0.25f}, 0.02f, 0.02f, 0},
    };
    paint(st.crest, true);
    tubes(pieces);
}

} // namespace

void drawFigure(const FigureStyle& st, const float legs[4], const float right[4],
                const float left[4]) {
    drawArm(st, 1, right);
    drawArm(st, -1, left);
    drawLeg(st, 1, legs[0], legs[1]);
    drawLeg(st, -1, legs[2], legs[3]);
    drawHipBar(st);
    drawShoulderPlates(st, right[0], left[0]);
    drawTorso(st);
    if (st.lowerArmour) {
        drawSkirt(legs);
        drawWaist();
        drawScabbard();
    }
    drawHelmet(st);
    drawHead(st);
    drawCrest(st);
}

void placeFigure(float x, float y, float z, float heading) {
    glTranslatef(x, y, z);
    glRotatef(static_cast<float>(heading * 180.0 / 3.1416), 0, 1, 0);
}
