// kendo_scene's walk, run and strike.
#include "placed_generators.h"
#include "program.h"
#include "steps.h"

// Pairs each step function of kendo_scene with its gait constants, its expected rows and its arm
// slots; u marks a slot whose value the rows list, a number one held throughout.
std::vector<Generator> buildGenerators() {
    const double u = kUnlisted;
    return {
        {"espad",
         espad,
         kSceneGaits.walk,
         &kWalkRows,
         0,
         {u, 1.05, 0, -0.67},
         {u, 1.25, 0, 0.6},
         62,
         31},
        {"espad2", espad2, kSceneGaits.run, &kRunRows, 0, {u, u, 0, 0}, {u, u, 0, 0}, 37, 19},
        {"shomen_uchi",
         shomen_uchi,
         kSceneGaits.strike,
         &kStrikeRows,
         0,
         {u, u, 0, -0.67},
         {u, u, 0, 0.6},
         27,
         14},
    };
}
