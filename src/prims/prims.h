// Primitives: only the GL side (draw, shading) calls GL; shape arithmetic is GL-free.
// Apart from them only the stage, frame and texture upload call GL. All geometry is immediate
// mode; every shape opens its own glBegin/glEnd blocks and picks GL_QUADS or GL_LINE_STRIP from
// wiref (-1 filled, 1 outlines), and draws the corners shapes.h computes. Points are read, never
// written.
#pragma once
#include "state.h"

// glNormal3f of (x, y, z) normalised; a zero vector is emitted as it is, never as NaN.
void NorM(float x, float y, float z);
// Front material: diffuse and ambient rgb/2, specular rgb/1.5, alpha 1.
void MatC(float red, float green, float blue);
// x when x > 0, otherwise +0.
float posit(float x);
// One flat face c1..c4, its corners with the texture coordinates (0,0) (0,1) (1,1) (1,0) while
// faceTexCoords is on (kendo_scene), without them while it is off (the untextured programs, and
// every program until its start-up chooses). No normal: the caller sets it first.
void cuadri(const Point* c1, const Point* c2, const Point* c3, const Point* c4);
void faceTexCoords(bool on);
// Six-sided body of revolution from A to B in four bands; radius R*sin(3.1415 t)^p, rings at t^q,
// reaching k/2 beyond each end. t runs from 0 at the B end to 1 at the A end.
void grosbig(const Point* A, const Point* B, float R, float p, float q, float k);
// Six-sided tube from A (radius r0) to B (radius r1); gap c radians left open toward U.
void conang(const Point* A, const Point* B, const Point* U, float r0, float r1, float c);
// Six-sided elliptical tube: semi-axes a (along U) and b (side) at A, then at B.
void congral(const Point* A, const Point* B, const Point* U, float a0, float b0, float a1,
             float b1);
