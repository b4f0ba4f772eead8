// Every motion of the three programs, which their key maps press (key_maps.cpp), and the ones
// their generators espad, espad2 and shomen_uchi step: a motion is one record here.
#pragma once
#include "bounds.h"
#include "press.h"

// clang-format off
// A press of each motion key: the generator, the phase it steps (a whole number of units in
// kendo_poser), how far (way) it moves the figure along the heading, where the figure may go
// (kendo_scene: the dojo and the garden, invalido) and, where it goes backward, which way
// (Direction::Backward after the bounds).
//                                      name      generator          step whole  way    bounds
inline constexpr Motion kSceneWalk   = {"walk",   &kWalkGait,        1.3, false, 0.045, invalido};
inline constexpr Motion kSceneRun    = {"run",    &kRunGait,         2.2, false, 0.15,  invalido};
inline constexpr Motion kSceneStrike = {"strike", &kStrikeGait,      3,   false, 0.12,  invalido};
inline constexpr Motion kPlainWalk   = {"walk",   &kWalkGait,        1.3, false, 0.045, nullptr};
inline constexpr Motion kPlainRun    = {"run",    &kPlainRunGait,    2.2, false, 0.15,  nullptr};
inline constexpr Motion kPlainStrike = {"strike", &kPlainStrikeGait, 3,   false, 0.12,  nullptr};
inline constexpr Motion kPoserWalk   = {"walk",   &kPoserWalkGait,   1,   true,  0,     nullptr};
// clang-format on

inline constexpr ProgramMotions kSceneMotions = {&kSceneWalk, &kSceneRun, &kSceneStrike};
inline constexpr ProgramMotions kPlainMotions = {&kPlainWalk, &kPlainRun, &kPlainStrike};
inline constexpr ProgramMotions kPoserMotions = {&kPoserWalk, nullptr, nullptr};
