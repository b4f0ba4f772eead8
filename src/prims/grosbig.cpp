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

// The six sides' angles never change: the near edge at the angle accumulated in single
// precision from 0 by 1.0472 while below 6.2832, the far edge 1.0472 beyond it. Their cosines
// and sines are taken once.
struct Sides {
    int n = 0;
    double cosNear[6], sinNear[6], cosFar[6], sinFar[6];
};

const Sides& sides() {
    static const Sides s = [] {
        Sides x;
        for (float a = 0; a < 6.2832 && x.n < 6; a += 1.0472, ++x.n) {
            const double near = a, far = a + 1.0472;
            x.cosNear[x.n] = std::cos(near);
            x.sinNear[x.n] = std::sin(near);
            x.cosFar[x.n] = std::cos(far);
            x.sinFar[x.n] = std::sin(far);
        }
        return x;
    }();
    return s;
}

} // namespace

void grosbig(const Point* A, const Point* B, float R, float p, float q, float k) {
    Vec u, w;
    marco(trazo::guarda(trazo::de(*B) - trazo::de(*A)), u, w);
    const Sides& sd = sides();
    Vec na[6], nb[6];
    for (int j = 0; j < sd.n; ++j) {
        na[j] = sd.cosNear[j] * u + sd.sinNear[j] * w;
        nb[j] = sd.cosFar[j] * u + sd.sinFar[j] * w;
    }
    // Each band's upper ring is the next band's lower ring (t + 0.25 is exact), so every ring's
    // radius and centre are computed once; the lower ring adds its 0.001.
    double ring = perfil(R, p, 0);
    Vec centre = centro(*A, *B, q, k, 0);
    for (float t = 0; t < 1; t += 0.25) {
        const double nextRing = perfil(R, p, t + 0.25);
        const Vec nextCentre = centro(*A, *B, q, k, t + 0.25);
        const float r0 = static_cast<float>(ring + 0.001);
        const float r1 = static_cast<float>(nextRing);
        glBegin(trazo::modo());
        for (int j = 0; j < sd.n; ++j)
            trazo::lado(centre, nextCentre, r0 * na[j], r1 * na[j], r1 * nb[j], r0 * nb[j], na[j],
                        nb[j]);
        glEnd();
        ring = nextRing;
        centre = nextCentre;
    }
}
