// A program's lamps and its extra lighting handed to GL.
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
void setLights(const Lighting* lamps, const ExtraLighting* extra, int luz) {
    const bool on = extra && luz == 1;
    if (lamps)
        for (const Lamp& lamp : lamps->lamps)
            setLamp(lamp, on ? extra->bright : lamp.ambient);
    if (on)
        setLamp(extra->lamp, extra->lamp.ambient);
    else if (extra)
        glDisable(light(extra->lamp));
}
