// PNG encoding with libpng's simplified interface.
#include "png_write.h"

#include <png.h>
#include <stdexcept>
#include <string>

namespace files {

// Packs RGB bytes into a PNG in memory through two libpng calls, one with no buffer to learn the
// size and one into a buffer of that size, and throws with libpng's message if either fails.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 3 * width, nullptr)) {
        std::vector<std::uint8_t> out(size);
        if (png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 3 * width,
                                      nullptr)) {
            // The second call sets size to the bytes it wrote, so a surplus is cut off.
            out.resize(size);
            return out;
        }
    }
    throw std::runtime_error(std::string("cannot encode a PNG image: ") + image.message);
}

} // namespace files
