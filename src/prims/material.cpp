// MatC's material values.
#include "material.h"

// Scales a colour into material values without clamping: a component of 0.75 gives 0.375 diffuse
// and ambient, 0.5 specular.
MatCMaterial matcMaterial(float red, float green, float blue) {
    const float r = static_cast<float>(red / 2.0), g = static_cast<float>(green / 2.0),
                b = static_cast<float>(blue / 2.0);
    return {{r, g, b, 1},
            {static_cast<float>(red / 1.5), static_cast<float>(green / 1.5),
             static_cast<float>(blue / 1.5), 1},
            {r, g, b, 1}};
}
