// grosbig, conang and congral through the recording GL layer: corners, frames, rings, gaps,
// block structure in both draw modes, and the normals of ends closed to a point.
#include "recorded.h"
#include "shapes.h"

#include <cmath>
#include <functional>
#include <string>

using namespace prims_test;

// Runs the grosbig, conang and congral primitives against a recorded GL stream and checks what
// they emit. Tests go through record, which sets wiref, clears the recorder, draws and hands back
// the blocks; corners then pairs each vertex with its normal for comparison with worked values.
// The recorder and wiref are global, so a recording must be read or copied before the next one
// starts. The last test compares the whole stream with one redrawn from the shapes arithmetic.
int wiref = -1;

namespace {

const Point kO{0, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1}, kOne{1, 1, 1};
const double kTwoPi = 2 * std::acos(-1.0);

// The reset has to come before draw, or calls of an earlier shape would stay in the blocks. The
// default mode -1 gives filled quads; the full call list stays readable through glrec::calls()
// until the next reset.
std::vector<glrec::Block> record(const std::function<void()>& draw, int mode = -1) {
    wiref = mode;
    glrec::reset();
    draw();
    return glrec::blocks();
}

double axisDistance(const V3& v) {
    return std::hypot(v[0], v[2]);
} // from the y axis
// Angle of a direction around the y axis, from +z (angle 0) toward +x, in [0, 2 pi).
double angleFromZ(const V3& n) {
    // x goes first into atan2 so that +z is angle 0; the direction (-1, 0, 0) gives -pi/2, which
    // the next line lifts to 3 pi/2.
    const double a = std::atan2(n[0], n[2]);
    return a < 0 ? a + kTwoPi : a;
}

void expectCorners(const std::vector<Corner>& got, const std::vector<Corner>& want) {
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("corner " + std::to_string(i + 1));
        expectNear(got[i].v, want[i].v);
        expectNear(got[i].n, want[i].n);
    }
}

TEST(prims_grosbig, FirstQuadOfUnitSpindle) {
    // The axis runs up y, and the first ring lies at the kY end. The first corner there has radius
    // 0 + 0.001, hence 0.001 * 0.70711 = 0.00071 on x; the second has sin(3.1415 / 4) = 0.70709,
    // hence 0.49999.
    const auto b = record([] { grosbig(&kO, &kY, 1, 1, 1, 0); });
    ASSERT_EQ(b.size(), 4u);
    expectCorners(corners(b[0]), {{{0.70711, 0, -0.70711}, {0.00071, 1, -0.00071}},
                                  {{0.70711, 0, -0.70711}, {0.49999, 0.75, -0.49999}},
                                  {{-0.25882, 0, -0.96593}, {-0.18301, 0.75, -0.68300}},
                                  {{-0.25882, 0, -0.96593}, {-0.00026, 1, -0.00097}}});
}

TEST(prims_grosbig, BandRadiiStepAtInnerRings) {
    // Each row holds a band's radius on its first and second ring. The first is widened by 0.001,
    // so the ring two bands share steps from 0.70709 to 0.70809.
    const double radii[4][2] = {
        {0.001, 0.70709}, {0.70809, 1}, {1.001, 0.70716}, {0.70816, 0.00009}};
    const auto b = record([] { grosbig(&kO, &kY, 1, 1, 1, 0); });
    ASSERT_EQ(b.size(), 4u);
    for (int band = 0; band < 4; ++band) {
        const auto c = corners(b[band]);
        ASSERT_EQ(c.size(), 24u);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const bool upper = i % 4 == 1 || i % 4 == 2;
            EXPECT_NEAR(axisDistance(c[i].v), radii[band][upper], 5e-6)
                << "band " << band << " corner " << i;
        }
    }
}

TEST(prims_grosbig, AxisWithEqualComponentsTakesItsFrameFromX) {
    // The axis (1, 1, 1) is parallel to the usual helper direction of the same value, so u comes
    // from x instead. far is u turned by one side of 1.0472 toward w, about (-0.70711, 0.70711,
    // 0).
    const V3 u{0, 0.70711, -0.70711}, w{-0.81650, 0.40825, 0.40825};
    const double co = std::cos(1.0472), si = std::sin(1.0472);
    const V3 far{co * u[0] + si * w[0], co * u[1] + si * w[1], co * u[2] + si * w[2]};
    const auto b = record([] { grosbig(&kO, &kOne, 1, 1, 1, 0); });
    ASSERT_EQ(b.size(), 4u);
    const auto c = corners(b[0]);
    ASSERT_EQ(c.size(), 24u);
    expectNear(c[0].n, u);
    expectNear(c[2].n, far);
}

TEST(prims_grosbig, SpacingAndOvershootPlaceTheRings) {
    // Ring i stands at 1.1 - 1.2 (i / 4)^2: the spacing 2 is the exponent, and the overshoot 0.2
    // adds half of itself beyond each end. Ring 1 is 1.1 - 0.075 = 1.025.
    const double ringY[5] = {1.1, 1.025, 0.8, 0.425, -0.1};
    const auto b = record([] { grosbig(&kO, &kY, 1, 1, 2, 0.2f); });
    ASSERT_EQ(b.size(), 4u);
    for (int band = 0; band < 4; ++band) {
        const auto c = corners(b[band]);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const bool upper = i % 4 == 1 || i % 4 == 2;
            EXPECT_NEAR(c[i].v[1], ringY[band + upper], 5e-6) << "band " << band << " corner " << i;
        }
    }
}

TEST(prims_conang, ClosedFrustumFirstQuad) {
    // The sides turn from kZ toward +x by 60 degrees. The third corner thus has (sin 60, 0, cos
    // 60) as its normal and half of that, the radius at kY being 0.5, as its vertex offset.
    const auto b = record([] { conang(&kO, &kY, &kZ, 1, 0.5f, 0); });
    ASSERT_EQ(b.size(), 1u);
    expectCorners(corners(b[0]), {{{0, 0, 1}, {0, 0, 1}},
                                  {{0, 0, 1}, {0, 1, 0.5}},
                                  {{0.86603, 0, 0.5}, {0.43301, 1, 0.25}},
                                  {{0.86603, 0, 0.5}, {0.86603, 0, 0.5}}});
}

TEST(prims_conang, GapOfTwoRadiansFacesU) {
    // The gap of 2 leaves 1 radian free on either side of +z, and six sides share the rest:
    // (6.2832 - 2) / 6 = 0.71387 per step from angle 1.
    const double starts[6] = {1, 1.71387, 2.42773, 3.1416, 3.85547, 4.56933};
    const auto b = record([] { conang(&kO, &kY, &kZ, 1, 0.5f, 2); });
    ASSERT_EQ(b.size(), 1u);
    const auto c = corners(b[0]);
    ASSERT_EQ(c.size(), 24u);
    expectNear(c[0].v, {0.84147, 0, 0.54030});
    for (int q = 0; q < 6; ++q)
        EXPECT_NEAR(angleFromZ(c[4 * q].n), starts[q], 5e-5) << q;
    EXPECT_NEAR(angleFromZ(c[23].n), 5.2832, 5e-5);
    for (const Corner& k : c) {
        const double a = angleFromZ(k.n);
        EXPECT_TRUE(a > 1 - 5e-5 && a < kTwoPi - 1 + 5e-5) << a;
    }
}

TEST(prims_congral, EllipticalCorners) {
    // 0.1 and 0.32 scale the part along kZ, 0.2 and 0.55 the part across it. At 60 degrees the kO
    // end gives (0.2 * 0.86603, 0, 0.1 * 0.5), and that offset scaled to length 1 is the expected
    // normal, (0.96077, 0, 0.27735).
    const auto b = record([] { congral(&kO, &kY, &kZ, 0.1f, 0.2f, 0.32f, 0.55f); });
    ASSERT_EQ(b.size(), 1u);
    expectCorners(corners(b[0]), {{{0, 0, 1}, {0, 0, 0.1}},
                                  {{0, 0, 1}, {0, 1, 0.32}},
                                  {{0.94795, 0, 0.31843}, {0.47631, 1, 0.16}},
                                  {{0.96077, 0, 0.27735}, {0.17321, 0, 0.05}}});
}

struct Shape {
    const char* name;
    std::function<void()> draw;
    std::size_t blocks;
    bool unitNormals; // false where the frame itself is zero
};

bool finite(const V3& x) {
    return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}
double length(const V3& x) {
    return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
}

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class Shapes : public ::testing::TestWithParam<Shape> {};

TEST_P(Shapes, FiniteBlocksOf24InBothModes) {
    const Shape& s = GetParam();
    const auto filled = record(s.draw, -1);
    const auto outline = record(s.draw, 1);
    ASSERT_EQ(filled.size(), s.blocks);
    ASSERT_EQ(outline.size(), s.blocks);
    for (std::size_t i = 0; i < s.blocks; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filled[i].mode, unsigned(GL_QUADS));
        EXPECT_EQ(outline[i].mode, unsigned(GL_LINE_STRIP));
        const auto c = corners(filled[i]);
        ASSERT_EQ(c.size(), 24u);
        // 24 normals plus 24 vertices: corners skips other operations, so this count is what rules
        // them out inside the block.
        ASSERT_EQ(filled[i].inside.size(), 48u);
        for (const Corner& k : c) {
            ASSERT_TRUE(finite(k.n) && finite(k.v));
            if (s.unitNormals) {
                EXPECT_NEAR(length(k.n), 1, 1e-6);
            }
        }
        ASSERT_EQ(outline[i].inside.size(), filled[i].inside.size());
        for (std::size_t j = 0; j < filled[i].inside.size(); ++j) {
            const glrec::Call &f = filled[i].inside[j], &o = outline[i].inside[j];
            EXPECT_EQ(f.op, o.op);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(f.f[k], o.f[k]);
        }
    }
}

const Point kSlant{0.3f, -1.2f, 0.7f};

// grosbig_equal_ends has no axis and conang_u_along_axis has no part of its direction across the
// axis, so their frames are zero and no unit normal can come out. Each name becomes part of a test
// name and must stay unique, with just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , Shapes,
    ::testing::Values(
        Shape{"grosbig", [] { grosbig(&kO, &kY, 1, 1, 1, 0); }, 4, true},
        Shape{"grosbig_slanted", [] { grosbig(&kSlant, &kOne, 0.3f, 0.02f, 0.5f, 0.3f); }, 4, true},
        Shape{"grosbig_steep_profile", [] { grosbig(&kO, &kY, 0.05f, 30, 1, 0); }, 4, true},
        Shape{"grosbig_equal_ends", [] { grosbig(&kOne, &kOne, 1, 1, 1, 0); }, 4, false},
        Shape{"conang", [] { conang(&kO, &kY, &kZ, 1, 0.5f, 0); }, 1, true},
        Shape{"conang_gap", [] { conang(&kO, &kY, &kZ, 1, 0.5f, 2); }, 1, true},
        Shape{"conang_cone", [] { conang(&kO, &kY, &kZ, 0, 0.4f, 0); }, 1, true},
        Shape{"conang_u_along_axis", [] { conang(&kO, &kY, &kY, 1, 1, 0); }, 1, false},
        Shape{"congral", [] { congral(&kO, &kY, &kZ, 0.1f, 0.2f, 0.32f, 0.55f); }, 1, true},
        Shape{"congral_flat_side", [] { congral(&kO, &kY, &kZ, 0, 0.2f, 0.3f, 0); }, 1, true}),
    [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// A tube closed to a point at one end: each corner there carries the normal of the other end
// of its edge, so every normal is a finite unit vector.
TEST(prims_mend, ClosedEndsBorrowTheOtherEndsNormal) {
    const struct {
        const char* what;
        std::function<void()> draw;
        const Point* tip; // the end closed to a point
    } cases[] = {
        {"cone closed at A", [] { conang(&kO, &kY, &kZ, 0, 0.5f, 0); }, &kO},
        {"cone closed at B", [] { conang(&kO, &kY, &kZ, 0.5f, 0, 2); }, &kY},
        {"line", [] { conang(&kO, &kY, &kZ, 0, 0, 0); }, nullptr},
        {"ellipse closed at A", [] { congral(&kO, &kY, &kZ, 0, 0, 0.32f, 0.55f); }, &kO},
        {"ellipse closed at B", [] { congral(&kO, &kY, &kZ, 0.1f, 0.2f, 0, 0); }, &kY},
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.what);
        const auto b = record(m.draw);
        ASSERT_EQ(b.size(), 1u);
        const auto c = corners(b[0]);
        ASSERT_EQ(c.size(), 24u);
        for (std::size_t q = 0; q < 24; q += 4) {
            for (std::size_t i = q; i < q + 4; ++i) {
                ASSERT_TRUE(finite(c[i].n));
                EXPECT_NEAR(length(c[i].n), 1, 1e-6);
            }
            // Corners 0 and 1 share the near edge, 3 and 2 the far one; the borrowed normal goes
            // through the same arithmetic, so equality is exact.
            EXPECT_EQ(c[q].n, c[q + 1].n) << "quad " << q / 4;
            EXPECT_EQ(c[q + 3].n, c[q + 2].n) << "quad " << q / 4;
            if (m.tip) {
                // Corner 0 of a quad is at the kO end and corner 1 at the kY end. The comparison
                // is by address, so a row must point at kO itself to mean the first end.
                const std::size_t at = m.tip == &kO ? q : q + 1;
                expectNear(c[at].v, {m.tip->x, m.tip->y, m.tip->z}, 0);
            }
        }
    }
}

// The GL side adds nothing to the shape arithmetic: its stream is the one drawn by hand from the
// computed corners, one block per band, each corner NorM of its normal then its vertex.
TEST(prims_draw, EmitsTheComputedCornersAsTheyAre) {
    using Blocks = std::vector<std::vector<shapes::Corner>>;
    const auto band = [](const shapes::Band& b) {
        return std::vector<shapes::Corner>(b.corners, b.corners + shapes::kCornersPerBand);
    };
    const auto tube = [](const shapes::Tube& t) {
        return Blocks{{t.corners, t.corners + shapes::kCornersPerSide * t.sides}};
    };
    const auto body = [&band](const shapes::Body& b) {
        Blocks out;
        for (const shapes::Band& x : b.bands)
            out.push_back(band(x));
        return out;
    };
    const struct {
        const char* what;
        std::function<void()> draw;
        Blocks want;
    } cases[] = {
        {"slanted body", [] { grosbig(&kSlant, &kOne, 0.3f, 0.02f, 0.5f, 0.3f); },
         body(shapes::sweptBody(kSlant, kOne, 0.3f, 0.02f, 0.5f, 0.3f))},
        {"body with equal ends", [] { grosbig(&kOne, &kOne, 1, 1, 1, 0); },
         body(shapes::sweptBody(kOne, kOne, 1, 1, 1, 0))},
        {"tube with a gap of 2", [] { conang(&kSlant, &kY, &kZ, 0.3f, 0.2f, 2); },
         tube(shapes::roundTube(kSlant, kY, kZ, 0.3f, 0.2f, 2))},
        {"tube of seven sides", [] { conang(&kO, &kY, &kZ, 1, 0.5f, 1); },
         tube(shapes::roundTube(kO, kY, kZ, 1, 0.5f, 1))},
        {"cone", [] { conang(&kO, &kY, &kZ, 0, 0.4f, 0); },
         tube(shapes::roundTube(kO, kY, kZ, 0, 0.4f, 0))},
        {"elliptical tube",
         [] { congral(&kSlant, &kO, &kZ, 0.1f, 0.2f, 0.32f, 0.55f); },
         {band(shapes::ellipticTube(kSlant, kO, kZ, 0.1f, 0.2f, 0.32f, 0.55f))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record(c.draw);
        // The copy is needed because the reset below clears the recorder before the expected
        // stream is drawn into it.
        const std::vector<glrec::Call> drawn = glrec::calls();
        glrec::reset();
        for (const auto& block : c.want) {
            glBegin(GL_QUADS);
            for (const shapes::Corner& k : block) {
                NorM(k.normal.x, k.normal.y, k.normal.z);
                glVertex3f(k.vertex.x, k.vertex.y, k.vertex.z);
            }
            glEnd();
        }
        EXPECT_EQ(drawn.size(), glrec::calls().size());
        EXPECT_TRUE(glrec::sameStream(drawn, glrec::calls())) << glrec::dump(60);
    }
}

} // namespace
