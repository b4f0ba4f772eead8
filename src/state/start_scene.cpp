// The start of kendo_scene's own globals (scene.h): the images of an earlier start are let go.
#include "scene.h"
#include "start.h"

#include <cstdlib>

void startScene(const Start& s) {
    luz = s.luz;
    for (Textura& t : texturas) {
        std::free(t.datos);
        t = Textura{};
    }
}
