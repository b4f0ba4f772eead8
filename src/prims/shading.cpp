// Normals and front material colours.
#include "draw.h"
#include "prims.h"

void NorM(float x, float y, float z) {
    draw::normal(x, y, z);
}

void MatC(float red, float green, float blue) {
    const GLfloat diffuse[4] = {static_cast<float>(red / 2.0), static_cast<float>(green / 2.0),
                                static_cast<float>(blue / 2.0), 1};
    const GLfloat specular[4] = {static_cast<float>(red / 1.5), static_cast<float>(green / 1.5),
                                 static_cast<float>(blue / 1.5), 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_AMBIENT, diffuse);
}
