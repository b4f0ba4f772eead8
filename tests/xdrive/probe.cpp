// A small GLUT program for the driver's self-test: keys choose the clear colour and are echoed.
#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

float colour[3] = {0.25f, 0.25f, 0.25f};

void display() {
    glClearColor(colour[0], colour[1], colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void keyboard(unsigned char key, int, int) {
    std::printf("key %c\n", key);
    std::fflush(stdout);
    static const struct {
        unsigned char key;
        float rgb[3];
    } colours[] = {
        {'r', {1, 0, 0}}, {'g', {0, 1, 0}}, {'b', {0, 0, 1}}, {'w', {1, 1, 1}}, {'k', {0, 0, 0}}};
    for (const auto& c : colours)
        if (c.key == key)
            for (int i = 0; i < 3; ++i)
                colour[i] = c.rgb[i];
    if (key == 'q') std::exit(0);
    if (key == 'e') std::exit(3);
    // Its window closed half a second before the program ends: what a loaded machine shows of a
    // program that exits, whose window goes with its connection before the process can be reaped.
    if (key == 'd') {
        glutDestroyWindow(glutGetWindow());
        return;
    }
    display();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: xdrive_probe [ARGS...]\n"
                    "  the driver's self-test window: echoes its arguments and keys, r g b w k\n"
                    "  set the clear colour, q exits with 0 and e with 3, d closes the window and\n"
                    "  exits with 3 half a second later\n");
        return 0;
    }
    glutInit(&argc, argv);
    char cwd[4096];
    std::printf("xdrive probe in %s, args:", getcwd(cwd, sizeof cwd) ? cwd : "?");
    for (int i = 1; i < argc; ++i)
        std::printf(" %s", argv[i]);
    std::printf("\n");
    std::fflush(stdout);
    std::fprintf(stderr, "probe ready\n");
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(540, 420);
    glutInitWindowPosition(100,
                           100); // the default, (-1, -1) with no window manager, is not capturable
    glutCreateWindow("xdrive probe");
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
    usleep(500000);
    return 3;
}
