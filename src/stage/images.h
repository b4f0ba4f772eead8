// kendo_scene's stage images, in the order of texturas[0] to texturas[3]: the dojo's ceiling and
// walls, the garden ground and the bank, the dojo floor and the slopes, the garden walls. Read
// from the working folder; written there by the texture tool.
#pragma once

inline constexpr const char* kStageImages[4] = {"img1.tga", "img2.tga", "img3.tga", "img4.tga"};
