// Swept body: six-sided, four bands from the B end (t = 0) to the A end (t = 1).
#include "prims.h"
#include "trazo.h"

#include <cmath>

using trazo::Vec;

namespace {

// Unit frame (u, w) perpendicular to the axis d. h = (1, 1, 1) would be parallel to an axis
// with three equal components, so that axis takes h = (1, 0, 0).
void marco(const Point& d, Vec& u, Vec& w) {
    const Vec h = (d.x == d.y && d.y == d.z) ? Vec{1, 0, 0} : Vec{1, 1, 1};
    const Vec dh = trazo::cruz(trazo::de(d), h);
    u = trazo::de(trazo::guarda(trazo::unidad(dh)));
    w = trazo::de(trazo::guarda(trazo::unidad(trazo::cruz(trazo::de(d), dh))));
}

// Ring radius at body parameter t.
double perfil(double R, double p, double t) {
    return R * std::pow(std::sin(3.1415 * t), p);
}

// Ring centre s A + (1 - s) B with s = t^q (k + 1) - k/2: the body reaches k/2 beyond each end.
Vec centro(const Point& A, const Point& B, double q, double k, double t) {
    const float s = static_cast<float>(std::pow(t, q) * (k + 1) - k / 2);
    return trazo::de(trazo::guarda(s * trazo::de(A) + (1 - s) * trazo::de(B)));
}

} // namespace

void grosbig(const Point* A, const Point* B, float R, float p, float q, float k) {
    Vec u, w;
    marco(trazo::guarda(trazo::de(*B) - trazo::de(*A)), u, w);
    for (float t = 0; t < 1; t += 0.25) {
        const float r0 = static_cast<float>(perfil(R, p, t) + 0.001);
        const float r1 = static_cast<float>(perfil(R, p, t + 0.25));
        const Vec m0 = centro(*A, *B, q, k, t);
        const Vec m1 = centro(*A, *B, q, k, t + 0.25);
        glBegin(trazo::modo());
        for (float a = 0; a < 6.2832; a += 1.0472) {
            const Vec na = trazo::giro(u, w, a);
            const Vec nb = trazo::giro(u, w, a + 1.0472);
            trazo::lado(m0, m1, r0 * na, r1 * na, r1 * nb, r0 * nb, na, nb);
        }
        glEnd();
    }
}
