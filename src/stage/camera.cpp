// The two cameras, in double precision from the single-precision state.
#include "camera.h"

#include <cmath>

LookAt chase(const ChaseCamera& c, float x, float y, float z, float heading, float r, float cerca,
             float bob) {
    // The cast widens heading before r is taken away, so the subtraction itself is done in double.
    const double a = static_cast<double>(heading) - r;
    // With heading 0, r 0 and cerca 5, the eye stands at z - 5 and looks towards +z.
    return {{x - cerca * std::sin(a), y + c.eyeHeight + c.eyeBob * bob, z - cerca * std::cos(a)},
            {x, y + c.aimHeight + c.aimBob * bob, z}};
}

LookAt circle(const CircleCamera& c, float r, float cerca) {
    const double a = r;
    return {{cerca * std::cos(a), c.height, cerca * std::sin(a)}, {0, 0, 0}};
}
