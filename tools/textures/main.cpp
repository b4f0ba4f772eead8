// kendo_textures FOLDER: writes the stage images img1.tga to img4.tga into FOLDER.
#include "patterns.h"
#include "tga_header.h"

#include <cstdio>
#include <string>

namespace {

// Uncompressed true colour, 24 bits, bottom-left origin: row 0 of the image is the file's first.
bool writeTga(const std::string& path, const Image& img) {
    const std::vector<unsigned char> head = tgaHeader(img.w, img.h, 24);
    std::string body(img.rgb.size(), '\0');
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
        body[i] = static_cast<char>(img.rgb[i + 2]);
        body[i + 1] = static_cast<char>(img.rgb[i + 1]);
        body[i + 2] = static_cast<char>(img.rgb[i]);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
                         std::fwrite(body.data(), 1, body.size(), f) == body.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kendo_textures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Image (*make)();
    } images[] = {
        {"img1.tga", shoji}, {"img2.tga", gravel}, {"img3.tga", boards}, {"img4.tga", gardenWall}};
    for (const auto& image : images) {
        const std::string path = folder + "/" + image.name;
        if (!writeTga(path, image.make())) {
            std::fprintf(stderr, "kendo_textures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
