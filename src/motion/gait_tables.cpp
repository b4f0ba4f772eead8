// The constants of every generator and every motion of the three programs, and which program
// presses which.
#include "bounds.h"
#include "press.h"

// clang-format off
//                               ease bob    a0   a20  m   stance arms             lifts
const GaitConst kWalk =        {0.6, 0.005, -22, -60, 22, false, ArmRule::Walk,   0,   0};
const GaitConst kRun =         {0.7, 0.02,  -10, -70, 40, false, ArmRule::Run,    0,   0};
const GaitConst kStrike =      {1,   0.008, -25, -60, 20, true,  ArmRule::Strike, 0.4, 0.55};
const GaitConst kPlainRun =    {0.8, 0.02,  -25, -50, 40, false, ArmRule::Run,    0,   0};
const GaitConst kPlainStrike = {1,   0.008, -25, -60, 20, true,  ArmRule::Strike, 0.5, 0.65};
const GaitConst kPoserWalk =   {0.6, 0,     -22, -60, 32, false, ArmRule::None,   0,   0};

// A press of each motion key: the generator, the phase it steps (a whole number of units in
// kendo_poser), how far it moves the figure, which way (kAhead: forward), and where the figure
// may go (kendo_scene: the dojo and the garden, invalido).
constexpr Direction kAhead = Direction::Forward;
//                                  name      generator      step whole  distance way     bounds
const Motion kSceneWalkMotion   = {"walk",   &kWalk,        1.3, false, 0.045, kAhead, invalido};
const Motion kSceneRunMotion    = {"run",    &kRun,         2.2, false, 0.15,  kAhead, invalido};
const Motion kSceneStrikeMotion = {"strike", &kStrike,      3,   false, 0.12,  kAhead, invalido};
const Motion kPlainWalkMotion   = {"walk",   &kWalk,        1.3, false, 0.045, kAhead, nullptr};
const Motion kPlainRunMotion    = {"run",    &kPlainRun,    2.2, false, 0.15,  kAhead, nullptr};
const Motion kPlainStrikeMotion = {"strike", &kPlainStrike, 3,   false, 0.12,  kAhead, nullptr};
const Motion kPoserWalkMotion   = {"walk",   &kPoserWalk,   1,   true,  0,     kAhead, nullptr};
// clang-format on

const ProgramMotions kSceneMotions = {&kSceneWalkMotion, &kSceneRunMotion, &kSceneStrikeMotion};
const ProgramMotions kPlainMotions = {&kPlainWalkMotion, &kPlainRunMotion, &kPlainStrikeMotion};
const ProgramMotions kPoserMotions = {&kPoserWalkMotion, nullptr, nullptr};
