// posit: a clamp at zero, plain arithmetic, so the figure's joint code can use it without GL.
#include "prims.h"

float posit(float x) {
    return x > 0 ? x : 0.0f;
}
