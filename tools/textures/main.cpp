// kendo_textures FOLDER: writes kendo_scene's stage images into FOLDER; kendo_textures --names
// prints their file names, one a line.
#include "images.h"
#include "stage_file.h"

#include <cstdio>
#include <string>

namespace {

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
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
    if (std::string(argv[1]) == "--names") {
        for (const char* name : kStageImages)
            std::printf("%s\n", name);
        return 0;
    }
    const std::string folder = argv[1];
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder + "/" + kStageImages[i];
        if (!writeFile(path, stageFile(i))) {
            std::fprintf(stderr, "kendo_textures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
