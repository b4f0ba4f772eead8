// kendo_scene's walkable region: plain arithmetic on the ground plane, no GL and no state.
#pragma once

// 0 when (x, z) lies in the dojo (-6.3 < x < 6.3, -8 <= z < 6.3) or the garden beyond its open
// side (-18.3 < x < 19.5, -23.3 < z <= -8), 1 otherwise. The line z = -8 belongs to both.
int invalido(double x, double z);
