// kendo_textures FOLDER: writes kendo_scene's stage images into FOLDER; kendo_textures --names
// prints their file names, one a line.
#include "images.h"
#include "patterns.h"
#include "tga_header.h"

#include <cstdio>
#include <string>

namespace {

// Uncompressed true colour, 24 bits, bottom-left origin: row 0 of the image is the file's first.
bool writeTga(const std::string& path, const Image& img) {
    const std::vector<unsigned char> head = tgaHeader(img.w, img.h, 24);
    std::string body(img.rgb.size(), '\0');
    // TGA stores blue, green, red, so the outer two bytes of each pixel change places: 216, 202,
    // 174 is written as 174, 202, 216.
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
        body[i] = static_cast<char>(img.rgb[i + 2]);
        body[i + 1] = static_cast<char>(img.rgb[i + 1]);
        body[i + 2] = static_cast<char>(img.rgb[i]);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
                         std::fwrite(body.data(), 1, body.size(), f) == body.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then, and a full disk can show up here.
    return std::fclose(f) == 0 && written;
}

} // namespace

const char* const usage =
    "usage: kendo_textures FOLDER | kendo_textures --names\n"
    "  writes kendo_scene's four stage images, 24-bit TGA, into FOLDER (which must exist);\n"
    "  --names prints their file names, one a line\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Tested before the argument is taken as a folder, so a folder of that name has to be given as
    // ./--names.
    if (std::string(argv[1]) == "--names") {
        for (const char* name : kStageImages)
            std::printf("%s\n", name);
        return 0;
    }
    const std::string folder = argv[1];
    // The index picks both name and image, so kStageImages must keep the order of stageImage's
    // slots. The first failure ends the loop and leaves the files already written.
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder + "/" + kStageImages[i];
        if (!writeTga(path, stageImage(i))) {
            std::fprintf(stderr, "kendo_textures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
