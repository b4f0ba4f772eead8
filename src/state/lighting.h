// The extra lighting switch, for a program whose keys have "l" (kendo_scene).
#pragma once

extern int luz; // extra lighting: 1 on, -1 off
