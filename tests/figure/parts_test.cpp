// Every program's figure as data (figureShapes) against its style record and the joint
// arithmetic: the colours each piece is painted in, the pieces the style draws, and where the
// limbs meet.
#include "parts.h"
#include "programs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pose {
    float legs[4], right[4], left[4];
};
const Pose kPoses[] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0.4f, -0.2f, -0.3f, 0.1f}, {2.2f, 0.9f, 0.3f, -0.2f}, {1.9f, 1.1f, -0.25f, 0.15f}},
};

FigureShapes shapesOf(const FigureStyle& st, const Pose& p) {
    return figureShapes(st, p.legs, p.right, p.left);
}

// The style's paint of each part that has one; the feet take the shins' colour.
const Paint* paintOf(const FigureStyle& st, Part part) {
    switch (part) {
    case Part::UpperArm:
        return &st.upperArm;
    case Part::Forearm:
        return &st.forearm;
    case Part::Hand:
        return &st.hand;
    case Part::Sword:
        return &st.sword;
    case Part::Thigh:
        return &st.thigh;
    case Part::Shin:
        return &st.shin;
    case Part::HipBar:
        return &st.hip;
    case Part::ShoulderPlate:
        return &st.plates;
    case Part::Torso:
        return &st.torso;
    case Part::SkirtFront:
        return &st.skirt;
    case Part::Waist:
        return &st.waist;
    case Part::Scabbard:
        return &st.scabbard;
    case Part::Helmet:
        return &st.helmet;
    case Part::Head:
        return &st.head;
    case Part::Crest:
        return &st.crest;
    case Part::Foot:
    case Part::SkirtBack:
        return nullptr;
    }
    return nullptr;
}

class EachProgram : public testing::TestWithParam<const Program*> {};

bool limb(Part p) {
    return p == Part::UpperArm || p == Part::Forearm || p == Part::Hand || p == Part::Thigh ||
           p == Part::Shin;
}

// The first piece of a part takes MatC of the style's colour under Each or First; an arm's or a
// leg's part, one on each side, takes it on each side under Each and on the der or +x side alone
// under First. A piece that sets no colour is drawn in the one in force, which must be its own
// part's, or the part its style names (Kept): a colour that stays from another piece is a
// decision of the style record, never a fallback. A part under None is not drawn.
TEST_P(EachProgram, EveryPieceIsPaintedAsItsStyleSays) {
    const FigureStyle& st = *GetParam()->style;
    for (const Pose& pose : kPoses) {
        const FigureShapes f = shapesOf(st, pose);
        const Shape* inForce = nullptr;
        for (int i = 0; i < f.count; ++i) {
            const Shape& s = f.at[i];
            SCOPED_TRACE(std::string(GetParam()->name) + "'s " + partName(s.part) + " on side " +
                         std::to_string(s.side) + " (its style, src/figure/styles.cpp)");
            bool firstOnItsSide = true, first = true;
            for (int j = 0; j < i; ++j) {
                first &= f.at[j].part != s.part;
                firstOnItsSide &= !(f.at[j].part == s.part && f.at[j].side == s.side);
            }
            const Paint* rule = paintOf(st, s.part);
            ASSERT_TRUE(!rule || rule->mode != Paint::None) << "drawn, but its paint is none()";
            const bool own = rule && (rule->mode == Paint::Each || rule->mode == Paint::First);
            const bool painted =
                own && (limb(s.part) ? firstOnItsSide && (rule->mode == Paint::Each || s.side > 0)
                                     : first);
            ASSERT_EQ(s.paint, painted);
            if (painted) {
                EXPECT_EQ(s.colour.r, rule->c.r);
                EXPECT_EQ(s.colour.g, rule->c.g);
                EXPECT_EQ(s.colour.b, rule->c.b);
                inForce = &s;
                continue;
            }
            ASSERT_NE(inForce, nullptr) << "the figure's first piece sets no colour";
            if (rule && rule->mode == Paint::Kept) {
                EXPECT_STREQ(partName(inForce->part), partName(rule->from))
                    << "the colour in force is not the one its style names";
            } else if (rule) {
                EXPECT_STREQ(partName(inForce->part), partName(s.part))
                    << "the colour in force is another part's: name it with as()";
            }
        }
    }
}

TEST_P(EachProgram, DrawsThePiecesItsStyleHas) {
    const FigureStyle& st = *GetParam()->style;
    const FigureShapes f = shapesOf(st, kPoses[1]);
    auto count = [&](Part part, int side) {
        int n = 0;
        for (int i = 0; i < f.count; ++i)
            n += f.at[i].part == part && f.at[i].side == side;
        return n;
    };
    EXPECT_EQ(count(Part::Sword, st.swordSide), 1);
    EXPECT_EQ(count(Part::Sword, -st.swordSide), 0);
    EXPECT_EQ(count(Part::Foot, 1) + count(Part::Foot, -1), st.feet ? 2 : 0);
    for (Part armour : {Part::SkirtFront, Part::SkirtBack, Part::Scabbard})
        EXPECT_EQ(count(armour, 0), st.lowerArmour ? 1 : 0) << partName(armour);
    EXPECT_EQ(count(Part::Waist, 0), st.lowerArmour ? 6 : 0);
    EXPECT_EQ(count(Part::ShoulderPlate, 1), 2);
    EXPECT_EQ(count(Part::ShoulderPlate, -1), 2);
}

void expectPoint(const Point& got, const Point& want, const char* what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

// Each limb's swept bodies run between its joint points: the upper arm from the shoulder to the
// elbow, the forearm on to the wrist, the hand from its end back to the wrist, the sword from the
// hand end to its tip; the thigh from the hip to the knee, the shin on to the ankle, the foot from
// toe to heel.
TEST_P(EachProgram, LimbsRunBetweenTheirJointPoints) {
    const FigureStyle& st = *GetParam()->style;
    for (const Pose& pose : kPoses) {
        const FigureShapes f = shapesOf(st, pose);
        for (int i = 0; i < f.count; ++i) {
            const Shape& s = f.at[i];
            if (s.side == 0 || s.kind != Shape::Body) continue;
            const ArmPoints arm =
                armPoints(s.side, s.side > 0 ? pose.right : pose.left, st.swordLength);
            const LegPoints leg =
                legPoints(s.side, pose.legs[s.side > 0 ? 0 : 2], pose.legs[s.side > 0 ? 1 : 3]);
            const struct {
                Part part;
                Point a, b;
            } ends[] = {{Part::UpperArm, arm.S, arm.E}, {Part::Forearm, arm.E, arm.W},
                        {Part::Hand, arm.T, arm.W},     {Part::Sword, arm.T, arm.tip},
                        {Part::Thigh, leg.H, leg.K},    {Part::Shin, leg.K, leg.A},
                        {Part::Foot, leg.toe, leg.heel}};
            for (const auto& e : ends)
                if (e.part == s.part) {
                    SCOPED_TRACE(std::string(partName(s.part)) + " on side " +
                                 std::to_string(s.side));
                    expectPoint(s.a, e.a, "first end");
                    expectPoint(s.b, e.b, "second end");
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, EachProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<const Program*>& p) {
                             return std::string(p.param->name);
                         });

} // namespace
