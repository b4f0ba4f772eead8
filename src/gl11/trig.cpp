// The C library's sine and cosine: natively the very functions Mesa and GLU call. The browser's
// C library rounds sinf and cosf differently in the last bit on a few floats in ten thousand.
#include "trig.h"

#include <cmath>

namespace gl11 {

float sine(float x) {
    return std::sin(x);
}
float cosine(float x) {
    return std::cos(x);
}
double sine(double x) {
    return std::sin(x);
}
double cosine(double x) {
    return std::cos(x);
}

} // namespace gl11
