// kendo_textures FOLDER: writes kendo_scene's stage images into FOLDER; kendo_textures --names
// prints their file names, one a line.
#include "images.h"
#include "patterns.h"
#include "tga_header.h"
#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Uncompressed true colour, 24 bits, bottom-left origin: row 0 of the image is the file's first.
std::string tga(const Image& img) {
    const std::vector<unsigned char> head = tgaHeader(img.w, img.h, 24);
    std::string out(head.begin(), head.end());
    out.resize(head.size() + img.rgb.size());
    char* body = &out[head.size()];
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
        body[i] = static_cast<char>(img.rgb[i + 2]);
        body[i + 1] = static_cast<char>(img.rgb[i + 1]);
        body[i + 2] = static_cast<char>(img.rgb[i]);
    }
    return out;
}

// What went wrong writing to standard output, and status 1; 0 where all of it was written.
int printed() {
    if (files::flushStdout()) return 0;
    std::fprintf(stderr, "kendo_textures: %s\n",
                 files::cannotWrite("the standard output", errno).c_str());
    return 1;
}

} // namespace

const char* const usage =
    "usage: kendo_textures FOLDER | kendo_textures --names\n"
    "  writes kendo_scene's four stage images, 24-bit TGA, into FOLDER (which must exist);\n"
    "  --names prints their file names, one a line\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return printed();
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (std::string(argv[1]) == "--names") {
        for (const char* name : kStageImages)
            std::printf("%s\n", name);
        return printed();
    }
    const std::string folder = argv[1];
    for (int i = 0; i < 4; ++i) {
        try {
            files::write(folder + "/" + kStageImages[i], tga(stageImage(i)));
        } catch (const files::Error& e) {
            std::fprintf(stderr, "kendo_textures: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
