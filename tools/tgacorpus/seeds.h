// The seed images of the TGA fuzzer. Each name starts with what the loader must answer:
// "ok-" (1, loaded), "refused-" (0, foreign or invalid header), "unread-" (-1, pixels missing).
#pragma once
#include <string>
#include <vector>

struct Seed {
    std::string name;
    std::vector<unsigned char> bytes;
};

// Always the same files with the same bytes, in the same order.
std::vector<Seed> tgaSeeds();
