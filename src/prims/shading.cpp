// Normals and front material colours.
#include "material.h"
#include "prims.h"

#include <GL/gl.h>
#include <cfloat>
#include <cmath>

// Sets the current GL normal and front material for the vertices that follow, normalising on the
// CPU and taking material values from matcMaterial.
void NorM(float x, float y, float z) {
    const double sd =
        static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    const float s = static_cast<float>(sd);
    // A length of 1e-30 squares to 1e-60, which is zero in a float, so this range test sends it to
    // the double branch.
    if (s >= FLT_MIN && s <= FLT_MAX) {
        const float l = static_cast<float>(std::sqrt(static_cast<double>(s)));
        glNormal3f(x / l, y / l, z / l);
    } else if (sd > 0) {
        // The sum underflowed or overflowed in single precision: only double keeps its length.
        const double l = std::sqrt(sd);
        glNormal3f(static_cast<float>(x / l), static_cast<float>(y / l), static_cast<float>(z / l));
    } else {
        glNormal3f(x, y, z);
    }
}

void MatC(float red, float green, float blue) {
    const MatCMaterial m = matcMaterial(red, green, blue);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);
}
