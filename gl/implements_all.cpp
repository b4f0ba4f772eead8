// Takes the address of every entry point of the lists of one stand-in's kinds, each with the type
// the list gives it, so that linking this with the stand-in alone fails on any it lacks. The web
// layer's entry points are checked natively under their prefixed names (gl11/entry.h); its GLUT
// is emscripten's.
#include "entry_points.h"

#include <cstddef>

#ifdef KENDO_CHECK_GL11
#include "entry.h"
#define KENDO_ADDRESS(ret, name, params)                                                           \
    reinterpret_cast<void (*)()>(static_cast<ret(*) params>(&gl11_##name)),
#else
#include <GL/freeglut.h>
#include <GL/glu.h>
#define KENDO_ADDRESS(ret, name, params)                                                           \
    reinterpret_cast<void (*)()>(static_cast<ret(*) params>(&name)),
#endif

int main(int argc, char**) {
    static void (*const all[])() = {KENDO_GL_ENTRY_POINTS(KENDO_ADDRESS)
                                        KENDO_GLU_ENTRY_POINTS(KENDO_ADDRESS)
#ifndef KENDO_CHECK_GL11
                                            KENDO_GLUT_ENTRY_POINTS(KENDO_ADDRESS)
#endif
    };
    // Read at run time, so that the addresses stay in the program.
    return all[static_cast<std::size_t>(argc) % (sizeof all / sizeof all[0])] == nullptr;
}
