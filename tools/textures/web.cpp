// The stage images for the web pages: a WebAssembly module of its own, with no runtime around it,
// that makes each file kendo_textures writes, byte for byte, in the browser. The page runs it in a
// worker and writes the files into the program's file system before main.
#include "stage_file.h"

#include <emscripten.h>

namespace {
std::vector<std::uint8_t> g_file;
}

extern "C" {

// Makes the file of stage slot 0 to 3 and gives where its bytes are; kendo_stage_size gives how
// many. They stay there until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kendo_stage_file(int slot) {
    g_file = stageFile(slot);
    return g_file.data();
}

EMSCRIPTEN_KEEPALIVE int kendo_stage_size() {
    return static_cast<int>(g_file.size());
}

} // extern "C"
