// The front material MatC sets from a colour, as plain values (no GL): diffuse and ambient half
// the colour, specular two thirds of it, alpha 1. GL's shininess is never set: it stays 0.
#pragma once

struct MatCMaterial {
    float diffuse[4], specular[4], ambient[4];
};
MatCMaterial matcMaterial(float red, float green, float blue);
