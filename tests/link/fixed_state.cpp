// The programs' fixed interface, the scene state's globals, defined once as an entry file defines
// them: all a library may need of a program besides the layers below it.
#include "scene.h"

float r, cerca, ratioxy, fov;
int wiref, luz;
float espad_int; // an int in kendo_poser: the name is what a library links against
float SX, SY, SZ, SANG, SVY;
float piernas[4], der[4], izq[4];
Textura texturas[4];
