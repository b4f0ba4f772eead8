// kendo_textures FOLDER: writes kendo_scene's stage images into FOLDER; kendo_textures --names
// prints their file names, one a line.
#include "images.h"
#include "stage_file.h"
#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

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
            const std::vector<std::uint8_t> bytes = stageFile(i);
            files::write(folder + "/" + kStageImages[i], bytes.data(), bytes.size());
        } catch (const files::Error& e) {
            std::fprintf(stderr, "kendo_textures: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
