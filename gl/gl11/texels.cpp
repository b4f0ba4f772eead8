// Unpacking glTexImage2D's bytes into the layer's tight RGBA images.
#include "texels.h"

namespace gl11 {

namespace {

// Rounds a row's byte length up to a multiple of the alignment. Five RGB pixels take 15 bytes:
// alignment 4 gives (15 + 3) / 4 * 4 = 16, alignment 1 leaves 15. An alignment of 0 would divide
// by zero.
std::size_t stride(int width, Texels format, int alignment) {
    const std::size_t row = static_cast<std::size_t>(width) * (format == Texels::Rgb ? 3 : 4);
    const auto a = static_cast<std::size_t>(alignment);
    return (row + a - 1) / a * a;
}

} // namespace

std::vector<unsigned char> toRgba(const unsigned char* data, int width, int height, Texels format,
                                  int alignment, bool keepAlpha) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> out(pixels * 4, 0);
    if (!data) return out;
    const int n = format == Texels::Rgb ? 3 : 4;
    const std::size_t step = stride(width, format, alignment);
    unsigned char* to = out.data();
    for (int y = 0; y < height; ++y) {
        // Found afresh for each row, so the padding after the previous row's last pixel is stepped
        // over.
        const unsigned char* from = data + step * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x, from += n, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = n == 4 && keepAlpha ? from[3] : 255;
        }
    }
    return out;
}

} // namespace gl11
