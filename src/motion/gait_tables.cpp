// The constants of every generator of the three programs, and which program uses which.
#include "gait.h"

// clang-format off
//                               advance ease bob    a0   a20  m   stance arms             lifts
const GaitConst kWalk =        {1.3,    0.6, 0.005, -22, -60, 22, false, ArmRule::Walk,   0,   0};
const GaitConst kRun =         {2.2,    0.7, 0.02,  -10, -70, 40, false, ArmRule::Run,    0,   0};
const GaitConst kStrike =      {3,      1,   0.008, -25, -60, 20, true,  ArmRule::Strike, 0.4, 0.55};
const GaitConst kPlainRun =    {2.2,    0.8, 0.02,  -25, -50, 40, false, ArmRule::Run,    0,   0};
const GaitConst kPlainStrike = {3,      1,   0.008, -25, -60, 20, true,  ArmRule::Strike, 0.5, 0.65};
const GaitConst kPoserWalk =   {1,      0.6, 0,     -22, -60, 32, false, ArmRule::None,   0,   0};
// clang-format on

const ProgramGaits kSceneGaits = {&kWalk, &kRun, &kStrike, false};
const ProgramGaits kPlainGaits = {&kWalk, &kPlainRun, &kPlainStrike, false};
const ProgramGaits kPoserGaits = {&kPoserWalk, nullptr, nullptr, true};
