// kendo_scene's lamps handed to GL.
#include "frame.h"

#include <GL/gl.h>

namespace {

GLenum light(const Lamp& l) {
    return static_cast<GLenum>(GL_LIGHT0 + l.index);
}

void setLamp(const Lamp& l, const float* ambient) {
    glLightfv(light(l), GL_AMBIENT, ambient);
    glLightfv(light(l), GL_DIFFUSE, l.diffuse);
    glLightfv(light(l), GL_SPECULAR, l.specular);
    glLightfv(light(l), GL_POSITION, l.position);
    glEnable(light(l));
}

} // namespace

// The extra lamp is switched off again with the extra lighting, so "l" twice gives back the
// picture it started from.
void setLights(const Lighting& l, int luz) {
    for (const Lamp& lamp : l.lamps)
        setLamp(lamp, luz == 1 ? l.bright : lamp.ambient);
    if (luz == 1)
        setLamp(l.extra, l.extra.ambient);
    else
        glDisable(light(l.extra));
}
