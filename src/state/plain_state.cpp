// Initial scene state of kendo_plain; main stores the starting pose.
#include "placed.h"

float r = 0.5f;
float cerca = 5.0f;
float ratioxy = 1.5f;
float fov = 55.0f;
int wiref = 1;
float espad_int = 40.0f;
float SX = 0, SY = 0, SZ = 0, SANG = 0, SVY = 0;
float piernas[4], der[4], izq[4];
