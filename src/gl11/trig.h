// Sine and cosine for the layer's transforms, the same bits in every build.
#pragma once

namespace gl11 {

// sinf and cosf for glRotatef, cos and sin for gluPerspective. Radians.
float sine(float x);
float cosine(float x);
double sine(double x);
double cosine(double x);

} // namespace gl11
