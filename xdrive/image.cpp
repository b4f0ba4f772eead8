// Captured pictures: comparison, brightness, PNG output and input.
#include "xdrive.h"

#include "png_write.h"
#include "whole_file.h"

#include <png.h>

namespace xdrive {

Image Image::filled(int width, int height, Rgb colour) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.reserve(3ul * width * height);
    for (int i = 0; i < width * height; ++i)
        img.pixels.insert(img.pixels.end(), {colour.r, colour.g, colour.b});
    return img;
}

Rgb Image::at(int x, int y) const {
    // Both coordinates are checked because a bad x can still land inside the buffer: x = width, y
    // = 0 would read pixel (0, 1).
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw Error("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is outside the picture");
    const unsigned char* p = &pixels[3ul * (y * width + x)];
    return {p[0], p[1], p[2]};
}

long Image::differingPixels(const Image& other) const {
    // Below this test one index runs through both buffers, so equal sizes are what keep
    // other.pixels in range.
    if (width != other.width || height != other.height)
        return std::max(long(width) * height, long(other.width) * other.height);
    long count = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        if (pixels[i] != other.pixels[i] || pixels[i + 1] != other.pixels[i + 1] ||
            pixels[i + 2] != other.pixels[i + 2])
            ++count;
    return count;
}

// The weights add up to 1, so a white pixel adds 255 and a pure green one about 182.4; dividing by
// 255 per pixel brings the mean into 0 to 1.
double Image::meanBrightness() const {
    if (pixels.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        sum += 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
    return sum / (255.0 * (pixels.size() / 3));
}

// Whole or not at all: encoded in memory, then written beside the file and renamed over it.
void Image::savePng(const std::string& path) const {
    try {
        files::write(path, files::encodePng(width, height, pixels));
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
}

Image Image::loadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) throw Error("cannot read " + path);
    // The format must be set between the two libpng calls, since PNG_IMAGE_SIZE and the decoding
    // both follow it.
    png.format = PNG_FORMAT_RGB;
    Image img;
    img.width = png.width;
    img.height = png.height;
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    // With no background colour given, libpng blends transparent pixels over what the buffer
    // holds, here the zeros from resize, so they darken towards black.
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr))
        throw Error("cannot decode " + path + ": " + png.message);
    return img;
}

} // namespace xdrive
