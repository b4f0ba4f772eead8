// The cameras' arithmetic on its own: where each program's camera stands and looks.
#include "camera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

void expectPoint(const double* got, std::initializer_list<double> want, const char* what) {
    // The length of `want` sets how many elements are read, so `got` must have at least that many.
    // The index moves on inside the check, which is why the message prints i - 1.
    int i = 0;
    for (double w : want)
        EXPECT_NEAR(got[i++], w, 1e-4) << what << "[" << i - 1 << "]";
}

struct ChaseCase {
    const char* name;
    const ChaseCamera* camera;
    float x, y, z, heading, r, cerca, bob;
    double eye[3], centre[3];
};

TEST(Camera, ChaseStandsBehindTheFigureTurnedByRAndRisesWithTheBob) {
    // In the first case the eye is 4 sin 0.5 = 1.9177 to the side and 4 cos 0.5 = 3.5103 behind.
    // The bob of 0.01 lifts the eye by 0.03 but the centre by only 0.002.
    const ChaseCase cases[] = {
        // at the start: behind the figure, which faces +z, and off to the +x side
        {"kendo_scene start",
         &kSceneCamera,
         0,
         0,
         0,
         0,
         0.5f,
         4,
         0.01f,
         {1.9177, 1.03, -3.5103},
         {0, 0.502, 0}},
        {"straight behind", &kSceneCamera, 1, 0, -2, 0, 0, 4, 0, {1, 1, -6}, {1, 0.5, -2}},
        {"heading +x", &kSceneCamera, 0, 0, 0, 1.5707964f, 0, 2, 0, {-2, 1, 0}, {0, 0.5, 0}},
        {"kendo_plain ignores the bob",
         &kPlainCamera,
         0,
         0,
         2,
         0,
         0.5f,
         5,
         0.03f,
         {5 * std::sin(0.5), 1, 2 - 5 * std::cos(0.5)},
         {0, 0.5, 2}},
    };
    for (const ChaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LookAt l = chase(*c.camera, c.x, c.y, c.z, c.heading, c.r, c.cerca, c.bob);
        expectPoint(l.eye, {c.eye[0], c.eye[1], c.eye[2]}, "eye");
        expectPoint(l.centre, {c.centre[0], c.centre[1], c.centre[2]}, "centre");
    }
}

TEST(Camera, CircleGoesRoundTheOriginAtItsHeight) {
    // Angle 0 puts the eye on the +x axis and a quarter turn on +z; the negative angle checks that
    // the circle continues the other way.
    const float angles[] = {0, 1.5707964f, -2};
    for (float a : angles) {
        const LookAt l = circle(kPoserCamera, a, 5);
        expectPoint(l.eye, {5 * std::cos(a), 0.3, 5 * std::sin(a)}, "eye");
        expectPoint(l.centre, {0, 0, 0}, "centre");
    }
}

} // namespace
