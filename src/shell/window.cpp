// The window and the GL state set once at start-up.
#include "window.h"
#include "prims.h"

#include <GL/freeglut.h>

#ifndef __EMSCRIPTEN__
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* programPath = "";

std::string noDisplayMessage(const char* program, const char* display) {
    const char* slash = std::strrchr(program, '/');
    const std::string name = slash ? slash + 1 : program;
    const std::string why = display && *display
                                ? " cannot open the X display \"" + std::string(display) + "\""
                                : " needs an X display, and DISPLAY is not set";
    // Lines a terminal 100 columns wide shows whole, whatever the program's name.
    return name + why + ". To run it headless:\n  xvfb-run -a " + name +
           "    (Debian package xvfb)\n  ./run.sh " + name + "    (in the source tree)";
}

// freeglut calls this in place of printing its message and exiting, so it must not return. The
// display that does not open is the error a newcomer meets first: it says what to do instead.
void toolkitError(const char* fmt, va_list ap) {
    if (std::strcmp(fmt, "failed to open display '%s'") == 0) {
        const char* display = va_arg(ap, const char*);
        std::fprintf(stderr, "%s\n", noDisplayMessage(programPath, display).c_str());
    } else {
        std::fprintf(stderr, "freeglut (%s): ", programPath);
        std::vfprintf(stderr, fmt, ap);
        std::fputc('\n', stderr);
    }
    std::exit(1);
}

} // namespace
#endif

void openWindow(int* argc, char** argv) {
#ifndef __EMSCRIPTEN__
    if (*argc > 0) programPath = argv[0];
    glutInitErrorFunc(toolkitError);
#endif
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWindow.width, kWindow.height);
    glutInitWindowPosition(kWindow.x, kWindow.y);
    glutCreateWindow(kWindow.title);
}

void runMainLoop(FirstFrame first, void (*display)(), void (*keyboard)(unsigned char, int, int),
                 void (*walk)()) {
    glutDisplayFunc(display);
    if (first == FirstFrame::AfterAWalkStep) walk();
    glutKeyboardFunc(keyboard);
    glutMainLoop();
}

void fixedState(bool textured) {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    if (textured) glEnable(GL_TEXTURE_2D);
    faceTexCoords(textured);
}
