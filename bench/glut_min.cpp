// The least a GLUT program can do to show a frame in the programs' window: the floor of start-up.
#include <GL/freeglut.h>
#include <GL/gl.h>

namespace {

void clearOnly() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(540, 420);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("ORVANTE - start-up floor");
    glutDisplayFunc(clearOnly);
    glutMainLoop();
    return 0;
}
