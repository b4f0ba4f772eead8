// kendo_scene's walk, run and strike.
#include "placed_generators.h"
#include "program.h"

const Program& kProgram = kScene;

std::vector<Generator> buildGenerators() {
    const double u = kUnlisted;
    const ProgramMotions& g = *kScene.motions;
    // Slots marked u come from the rows: the walk rows list only slot 0 of each arm, the run and
    // strike rows list slots 0 and 1.
    return {
        {"espad", espad, g.walk, &kWalkRows, &kWalkGait, {u, 1.05, 0, -0.67}, {u, 1.25, 0, 0.6}},
        {"espad2", espad2, g.run, &kRunRows, &kRunGait, {u, u, 0, 0}, {u, u, 0, 0}},
        {"shomen_uchi",
         shomen_uchi,
         g.strike,
         &kStrikeRows,
         &kStrikeGait,
         {u, u, 0, -0.67},
         {u, u, 0, 0.6}},
    };
}
