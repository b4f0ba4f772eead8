// kendo_scene's walkable region: the dojo and, through its open side, the garden.
#include "bounds.h"

int invalido(double x, double z) {
    const bool dojo = x > -6.3 && x < 6.3 && z >= -8 && z < 6.3;
    const bool garden = x > -18.3 && x < 19.5 && z > -23.3 && z <= -8;
    return dojo || garden ? 0 : 1;
}
