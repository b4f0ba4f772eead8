// Sine and cosine of the layer (provisional: the C library's).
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
