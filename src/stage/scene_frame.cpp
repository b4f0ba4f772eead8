// kendo_scene's frame: the camera orbits the figure at SANG - r and bobs with it; lights 0 to 2
// in every frame, light 3 only while the extra lighting is on.
#include "figure.h"
#include "frame.h"
#include "scene.h"

#include <GL/gl.h>
#include <cmath>

namespace {

struct Lamp {
    GLenum id;
    float position[4];
    float ambient[4]; // while luz is not 1
    float diffuse[4];
    float specular[4];
};

const float kBright[4] = {0.6f, 0.6f, 0.7f, 1};

const Lamp kLamps[3] = {
    {GL_LIGHT0, {6, 3, -9, 1}, {0.1f, 0.1f, 0.2f, 1}, {0.5f, 0.6f, 0.8f, 1}, {1, 1, 1, 1}},
    {GL_LIGHT1,
     {-7.9f, -1.9f, 7.5f, 0},
     {0.1f, 0.05f, 0, 1},
     {0.4f, 0.2f, 0, 1},
     {0.5f, 0.3f, 0, 1}},
    {GL_LIGHT2, {-19, 5, -24, 1}, {0.1f, 0.05f, 0, 1}, {0.3f, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 1, 1}},
};

const Lamp kExtra = {
    GL_LIGHT3, {5, 1, -20, 1}, {0.1f, 0.05f, 0, 1}, {0.3f, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 1, 1}};

void setLamp(const Lamp& l, const float* ambient) {
    glLightfv(l.id, GL_AMBIENT, ambient);
    glLightfv(l.id, GL_DIFFUSE, l.diffuse);
    glLightfv(l.id, GL_SPECULAR, l.specular);
    glLightfv(l.id, GL_POSITION, l.position);
    glEnable(l.id);
}

void lights() {
    for (const Lamp& l : kLamps)
        setLamp(l, luz == 1 ? kBright : l.ambient);
    // Light 3 is switched off again with the extra lighting, so "l" twice gives back the
    // picture it started from.
    if (luz == 1)
        setLamp(kExtra, kExtra.ambient);
    else
        glDisable(GL_LIGHT3);
}

} // namespace

void display() {
    const double a = static_cast<double>(SANG) - r;
    const double eye[3] = {SX - cerca * std::sin(a), SY + 1 + 3.0 * SVY, SZ - cerca * std::cos(a)};
    const double centre[3] = {SX, SY + 0.5 + 0.2 * SVY, SZ};
    frameBegin(2.2, 50, eye, centre);
    lights();
    drawStage();
    glBindTexture(GL_TEXTURE_2D, 0);
    orvante();
    frameEnd();
}
