// The stage images as the files kendo_scene reads: what kendo_textures writes, and what the web
// pages make in the browser from the same code.
#pragma once
#include <cstdint>
#include <vector>

// The whole file of stage slot 0 to 3 (in the order of kStageImages): an uncompressed 24-bit TGA,
// bottom-left origin, row 0 of the image first.
std::vector<std::uint8_t> stageFile(int slot);
