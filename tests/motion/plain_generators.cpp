// kendo_plain's walk, run and strike: the strike rows are kendo_scene's with the upper arms raised.
#include "placed_generators.h"
#include "program.h"
#include "steps.h"

std::vector<Generator> buildGenerators() {
    const double u = kUnlisted;
    return {
        {"espad",
         espad,
         kPlainGaits.walk,
         &kWalkRows,
         0,
         {u, 1.05, 0, -0.67},
         {u, 1.25, 0, 0.6},
         62,
         31},
        {"espad2", espad2, kPlainGaits.run, &kPlainRunRows, 0, {u, u, 0, 0}, {u, u, 0, 0}, 37, 19},
        {"shomen_uchi",
         shomen_uchi,
         kPlainGaits.strike,
         &kStrikeRows,
         0.1,
         {u, u, 0, -0.67},
         {u, u, 0, 0.6},
         27,
         14},
    };
}
