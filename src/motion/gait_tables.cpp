// The constants of every generator of the three programs: the pose as a function of the phase.
#include "gait.h"

// clang-format off
//                                   ease bob    a0   a20  m   stance arms             lifts
const GaitConst kWalkGait =        {0.6, 0.005, -22, -60, 22, false, ArmRule::Walk,   0,   0};
const GaitConst kRunGait =         {0.7, 0.02,  -10, -70, 40, false, ArmRule::Run,    0,   0};
const GaitConst kStrikeGait =      {1,   0.008, -25, -60, 20, true,  ArmRule::Strike, 0.4, 0.55};
const GaitConst kPlainRunGait =    {0.8, 0.02,  -25, -50, 40, false, ArmRule::Run,    0,   0};
const GaitConst kPlainStrikeGait = {1,   0.008, -25, -60, 20, true,  ArmRule::Strike, 0.5, 0.65};
const GaitConst kPoserWalkGait =   {0.6, 0,     -22, -60, 32, false, ArmRule::None,   0,   0};
// clang-format on
