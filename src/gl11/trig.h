// Sine and cosine for the layer's transforms, in one place: glRotatef's sinf and cosf and
// gluPerspective's sin and cos, as Mesa and GLU call them.
#pragma once

namespace gl11 {

// Radians.
float sine(float x);
float cosine(float x);
double sine(double x);
double cosine(double x);

} // namespace gl11
