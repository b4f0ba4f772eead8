// Initial scene state of kendo_poser; main stores the starting pose.
#include "poser.h"

float r = 0.5f;
float cerca = 5.0f;
float ratioxy = 1.5f;
float fov = 50.0f;
int wiref = 1;
int espad_int = 0;
float piernas[4], der[4], izq[4];
