// The start of kendo_scene's stage images (scene.h): those of an earlier start are let go.
#include "scene.h"
#include "start.h"

#include <cstdlib>

void startScene(const Start&) {
    for (Textura& t : texturas) {
        std::free(t.datos);
        t = Textura{};
    }
}
