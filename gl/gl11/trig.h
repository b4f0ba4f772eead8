// Sine and cosine for the layer's transforms, in one place: glRotatef's sinf and cosf and
// gluPerspective's sin and cos, as Mesa and GLU call them, the same bits in every build.
#pragma once

namespace gl11 {

// Radians.
float sine(float x);
float cosine(float x);
double sine(double x);
double cosine(double x);

// sinf and cosf worked out as glibc works them out, to the bit: what sine and cosine are in the
// browser.
float glibcSine(float x);
float glibcCosine(float x);

} // namespace gl11
