// Key rows, banner and window that the builds share.
#include "shell.h"
#include "state.h"

#include <cstdio>

// Returns true only for the four keys it handles, so a caller can try its own actions after a
// false. Zooming is unchecked here: from 0.75, "a" leaves cerca near 0.35 until clampCerca runs.
bool cameraKey(unsigned char key) {
    switch (key) {
    case 'x':
        r = static_cast<float>(r - 0.2);
        return true;
    case 'z':
        r = static_cast<float>(r + 0.2);
        return true;
    case 's':
        cerca = static_cast<float>(cerca + 0.4);
        return true;
    case 'a':
        cerca = static_cast<float>(cerca - 0.4);
        return true;
    default:
        return false;
    }
}

// Must run after the key's action and before the frame, or that frame is drawn from an
// out-of-range distance.
void clampCerca() {
    if (cerca < 0.75) cerca = 0.75f;
    if (cerca > 30) cerca = 30;
}

void printBanner(const char* const ownLines[4]) {
    std::printf("PROYECTO de TX61R, Computacion Grafica \n");
    std::printf("\t \t Figura, movimiento y escenario: equipo ORVANTE\n");
    std::printf("\t \t ORVANTE - recreacion de kendo\n \n");
    std::printf("Botones:\n");
    std::printf("\t z   \t Girar la camara por la izquierda \n");
    std::printf("\t x   \t Girar la camara por la derecha \n");
    std::printf("\t a   \t Vuelo de acercamiento de la camara \n");
    std::printf("\t s   \t Vuelo de alejamiento de la camara \n");
    // Reads exactly four entries, so a shorter array would be overrun.
    for (int i = 0; i < 4; ++i)
        std::printf("%s", ownLines[i]);
    std::printf("\t q   \t Salir del programa (de forma manual)\n");
    // Without the flush, a redirected output could hold these lines back in its buffer.
    std::fflush(stdout);
}
