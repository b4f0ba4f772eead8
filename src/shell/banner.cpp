// The banner's lines.
#include "banner.h"

#include <cstdio>

namespace {

const char* const kHead[8] = {
    "PROYECTO de TX61R, Computacion Grafica \n",
    "\t \t Figura, movimiento y escenario: equipo ORVANTE\n",
    "\t \t ORVANTE - recreacion de kendo\n \n",
    "Botones:\n",
    "\t z   \t Girar la camara por la izquierda \n",
    "\t x   \t Girar la camara por la derecha \n",
    "\t a   \t Vuelo de acercamiento de la camara \n",
    "\t s   \t Vuelo de alejamiento de la camara \n",
};
const char* const kLast = "\t q   \t Salir del programa (de forma manual)\n";

// Every line in the order printed.
template <class F> void eachLine(const Banner& b, F f) {
    for (const char* line : kHead)
        f(line);
    for (const char* line : b.own)
        f(line);
    f(kLast);
}

} // namespace

const Banner kSceneBanner = {{
    "\t b,m \t Cambiar el sentido del orvante\n",
    "\t n \t Caminar\n",
    "\t h \t Correr\n",
    "\t j \t Atacar (Shomen Uchi)\n",
}};

// The lines for "n,m", "h,j" and "y,u" name controls these two programs do not have; what their
// keys do is in their key maps.
const Banner kUntexturedBanner = {{
    "\t n,m \t Cambiar detalle polar de cilindros (- y +)\n",
    "\t h,j \t Cambiar detalle axial de los cilindros (- y +)\n",
    "\t y,u \t Cambiar angulo de inclinacion de las alas (- y +)\n",
    "\t w   \t Activar/desactivar gridilla (wireframe) \n",
}};

std::string bannerText(const Banner& b) {
    std::string s;
    eachLine(b, [&](const char* line) { s += line; });
    return s;
}

void printBanner(const Banner& b) {
    eachLine(b, [](const char* line) { std::printf("%s", line); });
    std::fflush(stdout);
}
