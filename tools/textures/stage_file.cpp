/*
 * Builds the file by putting a TGA header before the stage image's pixels, swapping each pixel
 * from R, G, B to the B, G, R order TGA stores.
 */
#include "stage_file.h"

#include "patterns.h"
#include "tga_header.h"

std::vector<std::uint8_t> stageFile(int slot) {
    const Image img = stageImage(slot);
    const std::vector<unsigned char> head = tgaHeader(img.w, img.h, 24);
    std::vector<std::uint8_t> file(head.begin(), head.end());
    file.resize(head.size() + img.rgb.size());
    std::uint8_t* body = file.data() + head.size();
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
        body[i] = img.rgb[i + 2];
        body[i + 1] = img.rgb[i + 1];
        body[i + 2] = img.rgb[i];
    }
    return file;
}
