// A GL made of the entry points' lists and nothing else: every entry point returns at once, with a
// zero where it returns a value. tests/link links each library alone against it.
#include "entry_points.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#define KENDO_NOTHING(ret, name, params)                                                           \
    ret name params {                                                                              \
        return ret();                                                                              \
    }

extern "C" {
KENDO_GL_ENTRY_POINTS(KENDO_NOTHING)
KENDO_GLU_ENTRY_POINTS(KENDO_NOTHING)
KENDO_GLUT_ENTRY_POINTS(KENDO_NOTHING)
}
