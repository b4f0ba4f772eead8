// kendo_scene's four lamps.
#include "frame.h"

#include <GL/gl.h>

const Lighting kSceneLights = {
    {
        {GL_LIGHT0, {6, 3, -9, 1}, {0.1f, 0.1f, 0.2f, 1}, {0.5f, 0.6f, 0.8f, 1}, {1, 1, 1, 1}},
        {GL_LIGHT1,
         {-7.9f, -1.9f, 7.5f, 0},
         {0.1f, 0.05f, 0, 1},
         {0.4f, 0.2f, 0, 1},
         {0.5f, 0.3f, 0, 1}},
        {GL_LIGHT2,
         {-19, 5, -24, 1},
         {0.1f, 0.05f, 0, 1},
         {0.3f, 0.5f, 0.7f, 1},
         {0.5f, 0.8f, 1, 1}},
    },
    {0.6f, 0.6f, 0.7f, 1},
    {GL_LIGHT3, {5, 1, -20, 1}, {0.1f, 0.05f, 0, 1}, {0.3f, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 1, 1}},
};

namespace {

void setLamp(const Lamp& l, const float* ambient) {
    glLightfv(l.id, GL_AMBIENT, ambient);
    glLightfv(l.id, GL_DIFFUSE, l.diffuse);
    glLightfv(l.id, GL_SPECULAR, l.specular);
    glLightfv(l.id, GL_POSITION, l.position);
    glEnable(l.id);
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
        glDisable(l.extra.id);
}
