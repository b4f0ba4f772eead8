// The 18-byte header of an uncompressed true-colour TGA image of the kind cargarTGA accepts, for
// the tools and tests that write images (the type byte is there to write refused kinds too).
#pragma once
#include <vector>

inline std::vector<unsigned char> tgaHeader(int width, int height, int depth,
                                            unsigned char descriptor = 0, unsigned char type = 2) {
    std::vector<unsigned char> h(18, 0);
    h[2] = type;
    h[12] = static_cast<unsigned char>(width & 0xff);
    h[13] = static_cast<unsigned char>(width >> 8);
    h[14] = static_cast<unsigned char>(height & 0xff);
    h[15] = static_cast<unsigned char>(height >> 8);
    h[16] = static_cast<unsigned char>(depth);
    h[17] = descriptor;
    return h;
}
