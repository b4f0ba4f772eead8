// Six-sided tubes: conang (round, with an optional gap toward U) and congral (elliptical).
#include "prims.h"
#include "trazo.h"

using trazo::Vec;

namespace {

// Side direction e1 and reference direction e2 (the part of U across the axis) of a tube.
struct Marco {
    Vec e1, e2;
};

Marco marco(const Point& A, const Point& B, const Point& U) {
    const Vec d = trazo::de(trazo::guarda(trazo::de(B) - trazo::de(A)));
    const Vec v = trazo::cruz(d, trazo::de(U));
    return {trazo::de(trazo::guarda(trazo::unidad(v))),
            trazo::de(trazo::guarda(trazo::unidad(trazo::cruz(v, d))))};
}

} // namespace

void conang(const Point* A, const Point* B, const Point* U, float r0, float r1, float c) {
    const Marco f = marco(*A, *B, *U);
    const Vec a = trazo::de(*A), b = trazo::de(*B);
    // Accumulated in single precision: in double the sixth step of a gap of 2 lands just
    // short of the limit and a seventh side would close the gap.
    const float paso = static_cast<float>((6.2832 - c) / 6);
    const double fin = 6.2832 - c / 2.0;
    glBegin(trazo::modo());
    for (float th = static_cast<float>(c / 2.0); th < fin; th += paso) {
        const Vec ma = trazo::giro(f.e2, f.e1, th);
        const Vec mb = trazo::giro(f.e2, f.e1, static_cast<double>(th) + paso);
        trazo::lado(a, b, static_cast<double>(r0) * ma, static_cast<double>(r1) * ma,
                    static_cast<double>(r1) * mb, static_cast<double>(r0) * mb, ma, mb);
    }
    glEnd();
}

void congral(const Point* A, const Point* B, const Point* U, float a0, float b0, float a1,
             float b1) {
    const Marco f = marco(*A, *B, *U);
    const Vec a = trazo::de(*A), b = trazo::de(*B);
    const Vec ea0 = static_cast<double>(a0) * f.e2, eb0 = static_cast<double>(b0) * f.e1;
    const Vec ea1 = static_cast<double>(a1) * f.e2, eb1 = static_cast<double>(b1) * f.e1;
    glBegin(trazo::modo());
    for (float th = 0; th < 6.2832; th += 1.0472) {
        const double tb = th + 1.0472;
        trazo::lado(a, b, trazo::giro(ea0, eb0, th), trazo::giro(ea1, eb1, th),
                    trazo::giro(ea1, eb1, tb), trazo::giro(ea0, eb0, tb),
                    trazo::giro(f.e2, f.e1, th), trazo::giro(f.e2, f.e1, tb));
    }
    glEnd();
}
