// The swordsman's shapes over a FigureStyle: the sizes of every piece and the order they are drawn.
#include "parts.h"

namespace {

// A table row for one round piece, with r0 the radius at a and r1 at b. It is separate from
// shapes::Tube, which holds finished corners.
struct Tube {
    Point a, b;
    float r0, r1, gap;
};

struct Oval {
    Point a, b;
    float depth0, half0, depth1, half1; // semi-axes along kFigureFront and across, at a then at b
};

// Collects the figure's shapes in drawing order. colour() only leaves a note, which the next shape
// added takes with it, so it must come before the shape it is meant for.
class Shapes {
  public:
    FigureShapes figure{};

    // The next shape is coloured by `rule`; first: whether it is the first of its kind in the
    // figure, for Paint::First.
    void colour(const Paint& rule, bool first) {
        // When the rule does not apply, the shape goes out unpainted. Under Paint::First the der
        // hand gets the hand colour, while the izq hand keeps whatever colour was set last, such
        // as its forearm's.
        if (rule.mode == Paint::Each || (rule.mode == Paint::First && first)) {
            paint = true;
            pending = rule.c;
        }
    }
    void body(Part part, int side, Point a, Point b, float R, float p, float q, float k) {
        Shape& s = next(Shape::Body, part, side);
        s.a = a, s.b = b;
        s.v[0] = R, s.v[1] = p, s.v[2] = q, s.v[3] = k;
    }
    void tube(Part part, const Tube& t) {
        Shape& s = next(Shape::Tube, part, 0);
        s.a = t.a, s.b = t.b;
        s.v[0] = t.r0, s.v[1] = t.r1, s.v[2] = t.gap;
    }
    void oval(Part part, const Oval& o) {
        Shape& s = next(Shape::Oval, part, 0);
        s.a = o.a, s.b = o.b;
        s.v[0] = o.depth0, s.v[1] = o.half0, s.v[2] = o.depth1, s.v[3] = o.half1;
    }
    void quad(Part part, int side, const Face& f) { next(Shape::Quad, part, side).face = f; }

  private:
    bool paint = false;
    Rgb pending = {0, 0, 0};

    Shape& next(Shape::Kind kind, Part part, int side) {
        // Each added piece takes one more slot of figure.at, which must have room for the fullest
        // figure: with feet, a sword and lower armour that is 40 shapes.
        Shape& s = figure.at[figure.count++];
        s.kind = kind, s.part = part, s.side = side;
        // The colour is stored even when paint is false: it is then the last one a rule set, or
        // black before any.
        s.paint = paint, s.colour = pending;
        // A colour is used once, so a group of plates or tubes changes colour at its first shape
        // only.
        paint = false;
        return s;
    }
};

// Upper arm, forearm, hand (drawn from the hand end back to the wrist), and the sword on the
// arm that carries it.
void arm(Shapes& out, const FigureStyle& st, int side, const float pose[4]) {
    // The der arm is built before the izq arm, so this also tells whether a piece is the first of
    // its kind.
    const bool der = side > 0;
    const ArmPoints j = armPoints(side, pose, st.swordLength);
    out.colour(st.upperArm, der);
    out.body(Part::UpperArm, side, j.S, j.E, 0.16f, 0.6f, 1, 0.15f);
    out.colour(st.forearm, der);
    out.body(Part::Forearm, side, j.E, j.W, 0.14f, 0.7f, 0.6f, 0.15f);
    out.colour(st.hand, der);
    out.body(Part::Hand, side, j.T, j.W, 0.12f, 0.7f, der ? 0.7f : 0.6f, der ? 0.3f : 0.25f);
    // swordSide is compared with +1 and -1, so any other value gives a figure with no sword.
    if (st.swordSide != side) return;
    out.colour(st.sword, true);
    out.body(Part::Sword, side, j.T, j.tip, 0.05f, 0.7f, st.swordSpacing, 0.25f);
}

// Thigh, shin and, where drawn, the foot in the shin's colour.
void leg(Shapes& out, const FigureStyle& st, int side, float thigh, float shin) {
    const bool first = side > 0;
    const LegPoints j = legPoints(side, thigh, shin);
    out.colour(st.thigh, first);
    out.body(Part::Thigh, side, j.H, j.K, 0.19f, 0.35f, 1, 0.2f);
    out.colour(st.shin, first);
    out.body(Part::Shin, side, j.K, j.A, 0.17f, 0.8f, 0.5f, st.shinOvershoot);
    // No colour() call comes before the foot, which is why it keeps the shin's colour; a shape put
    // between them could change that.
    if (st.feet) out.body(Part::Foot, side, j.toe, j.heel, 0.1f, first ? 1.5f : 1.8f, 1.5f, 0);
}

void hipBar(Shapes& out, const FigureStyle& st) {
    out.colour(st.hip, true);
    out.body(Part::HipBar, 0, {st.hipX, -0.1f, 0}, {-st.hipX, -0.1f, 0}, st.hipRadius, 0.1f, 1, 0);
}

void shoulderPlates(Shapes& out, const FigureStyle& st, float derSwing, float izqSwing) {
    const PlateLift down = {0, 0, 0};
    // Without platesLift both front halves stay down, whatever the arms do.
    const PlateLift right = st.platesLift ? plateLift(derSwing, kPlusXFoldFrom) : down;
    const PlateLift left = st.platesLift ? plateLift(izqSwing, kMinusXFoldFrom) : down;
    // The folds are kept with the shapes, index 0 for the +x side and 1 for the -x side, so a
    // reader need not work them out again.
    out.figure.lift[0] = right;
    out.figure.lift[1] = left;
    out.colour(st.plates, true);
    out.quad(Part::ShoulderPlate, 1, plateBack(1));
    out.quad(Part::ShoulderPlate, 1, plateFront(1, right));
    out.quad(Part::ShoulderPlate, -1, plateBack(-1));
    out.quad(Part::ShoulderPlate, -1, plateFront(-1, left));
}

void torso(Shapes& out, const FigureStyle& st) {
    // Each band ends at the height and semi-axes where the next begins, such as 0.32 and 0.55 at y
    // = 0.95. Change both rows together or the torso shows a step.
    static const Oval bands[] = {
        {{0, 1.05f, 0}, {0, 0.95f, 0}, 0.1f, 0.2f, 0.32f, 0.55f},  // collar
        {{0, 0.95f, 0}, {0, 0.5f, 0}, 0.32f, 0.55f, 0.22f, 0.27f}, // chest
        {{0, 0.5f, 0}, {0, 0, 0}, 0.22f, 0.27f, 0.2f, 0.26f},      // belly
    };
    out.colour(st.torso, true);
    for (const Oval& o : bands)
        out.oval(Part::Torso, o);
}

// Skirt plates, waist plates and scabbard.
void lowerArmour(Shapes& out, const FigureStyle& st, const float legs[4]) {
    const Skirt s = skirtTerms(legs);
    // Stored only when the lower armour is built; otherwise figure.skirt keeps its initial value.
    out.figure.skirt = s;
    out.colour(st.skirt, true);
    out.quad(Part::SkirtFront, 0, skirtFront(s));
    out.quad(Part::SkirtBack, 0, skirtBack(s));
    out.colour(st.waist, true);
    for (const Face& f : kWaistPlates)
        out.quad(Part::Waist, 0, f);
    out.colour(st.scabbard, true);
    out.body(Part::Scabbard, 0, {0.3f, 0.2f, 0.35f}, {0.24f, -0.5f, -1.6f}, 0.05f, 0.02f, 2, 0);
}

// N comes from the table itself, so a row can be added without changing a count.
template <int N> void tubes(Shapes& out, Part part, const Tube (&t)[N]) {
    for (const Tube& x : t)
        out.tube(part, x);
}

// Two flap bands open toward the face, then the closed dome.
void helmet(Shapes& out, const FigureStyle& st) {
    // The dome starts at y = 1.49, just under the flaps' top at 1.51, so the two overlap. Its last
    // piece narrows to radius 0 and closes the top.
    static const Tube pieces[] = {
        {{0, 1.51f, 0}, {0, 1.25f, 0}, 0.25f, 0.3f, 2},
        {{0, 1.25f, 0}, {0, 1.1f, 0}, 0.3f, 0.4f, 2},
        {{0, 1.49f, 0}, {0, 1.6f, 0}, 0.25f, 0.15f, 0},
        {{0, 1.6f, 0}, {0, 1.7f, 0}, 0.15f, 0, 0},
    };
    out.colour(st.helmet, true);
    tubes(out, Part::Helmet, pieces);
}

void head(Shapes& out, const FigureStyle& st) {
    // The neck starts at 0.9, below the collar's lower edge at 0.95, and the head ends at 1.5,
    // just inside the dome, which hides both ends.
    static const Tube pieces[] = {
        {{0, 0.9f, 0}, {0, 1.1f, 0}, 0.12f, 0.12f, 0}, // neck
        {{0, 1.1f, 0}, {0, 1.2f, 0}, 0.12f, 0.22f, 0}, // chin
        {{0, 1.2f, 0}, {0, 1.5f, 0}, 0.22f, 0.15f, 0}, // head
    };
    out.colour(st.head, true);
    tubes(out, Part::Head, pieces);
}

// Two horns tapering to their upper outer tips, and the cross-bar joining their lower ends.
void crest(Shapes& out, const FigureStyle& st) {
    // The horns' second ends are the bar's two ends, with the same radius of 0.02, so moving one
    // means moving the other.
    static const Tube pieces[] = {
        {{0.3f, 1.8f, 0.2f}, {0.15f, 1.5f, 0.25f}, 0, 0.02f, 0},
        {{-0.3f, 1.8f, 0.2f}, {-0.15f, 1.5f, 0.25f}, 0, 0.02f, 0},
        {{-0.15f, 1.5f, 0.25f}, {0.15f, 1.5f, 0.25f}, 0.02f, 0.02f, 0},
    };
    out.colour(st.crest, true);
    tubes(out, Part::Crest, pieces);
}

} // namespace

// The order matters twice: the +1 side must come first for Paint::First, and an unpainted shape
// takes its colour from the shapes before it. Only element 0 of each arm, its swing, reaches the
// shoulder plates.
FigureShapes figureShapes(const FigureStyle& st, const float legs[4], const float right[4],
                          const float left[4]) {
    Shapes out;
    arm(out, st, 1, right);
    arm(out, st, -1, left);
    leg(out, st, 1, legs[0], legs[1]);
    leg(out, st, -1, legs[2], legs[3]);
    hipBar(out, st);
    shoulderPlates(out, st, right[0], left[0]);
    torso(out, st);
    if (st.lowerArmour) lowerArmour(out, st, legs);
    helmet(out, st);
    head(out, st);
    crest(out, st);
    return out.figure;
}

const char* partName(Part p) {
    switch (p) {
    case Part::UpperArm:
        return "upper arm";
    case Part::Forearm:
        return "forearm";
    case Part::Hand:
        return "hand";
    case Part::Sword:
        return "sword";
    case Part::Thigh:
        return "thigh";
    case Part::Shin:
        return "shin";
    case Part::Foot:
        return "foot";
    case Part::HipBar:
        return "hips";
    case Part::ShoulderPlate:
        return "shoulder plate";
    case Part::Torso:
        return "torso";
    case Part::SkirtFront:
        return "skirt front";
    case Part::SkirtBack:
        return "skirt back";
    case Part::Waist:
        return "waist plates";
    case Part::Scabbard:
        return "scabbard";
    case Part::Helmet:
        return "helmet";
    case Part::Head:
        return "head";
    case Part::Crest:
        return "crest";
    }
    // Reached only by a value outside the cases. Having no default lets a compiler warn when a new
    // Part lacks a name.
    return "?";
}

// Gives the corners without calling GL. The values in v are read in the same order as draw()
// passes them to the primitives, so a change of their meaning must be made in both.
std::vector<shapes::Corner> shapeCorners(const Shape& s) {
    switch (s.kind) {
    case Shape::Body: {
        const shapes::Body body = shapes::sweptBody(s.a, s.b, s.v[0], s.v[1], s.v[2], s.v[3]);
        std::vector<shapes::Corner> out;
        for (const shapes::Band& band : body.bands)
            out.insert(out.end(), band.corners, band.corners + shapes::kCornersPerBand);
        return out;
    }
    case Shape::Tube: {
        const shapes::Tube t = shapes::roundTube(s.a, s.b, kFigureFront, s.v[0], s.v[1], s.v[2]);
        // Only the corners of the sides in use are copied, as given by t.sides.
        return {t.corners, t.corners + shapes::kCornersPerSide * t.sides};
    }
    case Shape::Oval: {
        const shapes::Band b =
            shapes::ellipticTube(s.a, s.b, kFigureFront, s.v[0], s.v[1], s.v[2], s.v[3]);
        return {b.corners, b.corners + shapes::kCornersPerBand};
    }
    case Shape::Quad:
        break;
    }
    // A quad leaves the switch to get here; its four corners all carry the plate's one normal.
    std::vector<shapes::Corner> out;
    for (const Point& c : s.face.c)
        out.push_back({s.face.n, c});
    return out;
}

float placedHeight(const FigureStyle& st, float y, float bob) {
    // The sum is made in double and rounded once, since adding in float could give a different
    // last bit.
    return static_cast<float>(static_cast<double>(y) + bob + st.lift);
}

float headingDegrees(float heading) {
    // Pi is taken as 3.1416, so a true half turn gives about 179.9996 degrees. A more exact value
    // would change the angles handed to GL.
    return static_cast<float>(heading * 180.0 / 3.1416);
}
