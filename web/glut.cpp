// What the web edition does itself of GLUT, over emscripten's: the programs' keyboard and the
// size of their window. The page (page.js) works out, for each key press, the character the
// native window would give the program and hands it to the program's keyboard callback through
// kendo_key. Emscripten's GLUT would pass letters by their key code alone, missing Caps Lock, and
// drop every key pressed with Ctrl or Alt; taking glutKeyboardFunc here keeps it out of the way.
// The page sizes the canvas's drawing buffer (its CSS size in the screen's own pixels) before the
// program starts; emscripten's glutInitWindowSize would set it to the window's 540 by 420 pixels
// and the page would set it back, each time making the browser's software GL reallocate it.
#include <GL/freeglut_std.h>
#include <emscripten.h>

namespace {
void (*g_keyboard)(unsigned char, int, int) = nullptr;
}

extern "C" {

void glutKeyboardFunc(void (*callback)(unsigned char key, int x, int y)) {
    g_keyboard = callback;
}

// The window keeps the shape the program asks for: the page shows it at 540 by 420 CSS pixels
// where there is room, in the same shape where there is not.
void glutInitWindowSize(int, int) {}

// The programs take no pointer position from a key press: it is given as 0, 0.
EMSCRIPTEN_KEEPALIVE void kendo_key(int character) {
    if (g_keyboard) g_keyboard(static_cast<unsigned char>(character), 0, 0);
}

} // extern "C"
