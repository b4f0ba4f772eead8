// kendo_tgacorpus FOLDER: writes the TGA fuzzer's seed images into FOLDER, which must exist.
#include "seeds.h"

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char** argv) {
    const char* usage =
        "usage: kendo_tgacorpus FOLDER\n"
        "  writes the TGA fuzzer's seed images, good and broken, into FOLDER (which\n"
        "  must exist)\n";
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string folder = argv[1];
    std::set<std::string> names;
    const std::vector<Seed> seeds = tgaSeeds();
    for (const Seed& seed : seeds) {
        // Two seeds of one name would leave one of them silently missing from the corpus.
        if (!names.insert(seed.name).second) {
            std::fprintf(stderr, "kendo_tgacorpus: two seeds named %s\n", seed.name.c_str());
            return 1;
        }
        const std::string path = folder + "/" + seed.name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const bool written =
            f && (seed.bytes.empty() ||
                  std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), f) == seed.bytes.size());
        if (!f || std::fclose(f) != 0 || !written) {
            std::fprintf(stderr, "kendo_tgacorpus: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu seed images in %s\n", seeds.size(), folder.c_str());
    return 0;
}
