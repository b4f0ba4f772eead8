// Texture images as the GL 1.1 layer keeps them, no GL here: tight RGBA bytes, in the rows and
// order glTexImage2D was given them (the first row is t = 0).
#pragma once
#include <cstddef>
#include <vector>

namespace gl11 {

enum class Texels {
    Rgb,  // 3 bytes a pixel
    Rgba, // 4 bytes a pixel
};

// The width by height image glTexImage2D reads from `data`, each row starting on a multiple of
// `alignment` (1, 2, 4 or 8: GL_UNPACK_ALIGNMENT), as tight RGBA. `keepAlpha` false (an RGB
// internal format) sets every alpha to 255; an RGB source has alpha 255 anyway. Null `data` gives
// zero bytes, as an image still to be filled in.
std::vector<unsigned char> toRgba(const unsigned char* data, int width, int height, Texels format,
                                  int alignment, bool keepAlpha);

} // namespace gl11
