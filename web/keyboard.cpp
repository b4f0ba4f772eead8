// The programs' keyboard in the web edition. The page (page.js) works out, for each key press, the
// character the native window would give the program and hands it to the program's keyboard
// callback through kendo_key. Emscripten's GLUT would pass letters by their key code alone, missing
// Caps Lock, and drop every key pressed with Ctrl or Alt; taking glutKeyboardFunc here keeps it
// out of the way.
#include <GL/freeglut_std.h>
#include <emscripten.h>

namespace {
void (*g_keyboard)(unsigned char, int, int) = nullptr;
}

extern "C" {

void glutKeyboardFunc(void (*callback)(unsigned char key, int x, int y)) {
    g_keyboard = callback;
}

// The programs take no pointer position from a key press: it is given as 0, 0.
EMSCRIPTEN_KEEPALIVE void kendo_key(int character) {
    if (g_keyboard) g_keyboard(static_cast<unsigned char>(character), 0, 0);
}

} // extern "C"
