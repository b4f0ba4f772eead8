// PNG encoding of RGB pixels in memory, through libpng.
#pragma once
#include <cstdint>
#include <vector>

namespace files {

// width * height * 3 bytes, row 0 first: it becomes the image's top row.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace files
