// The native build's drawing side: whatever backend the native test hands the layer.
#include "entry.h"

#include <cstdio>
#include <cstdlib>

namespace gl11 {

namespace {
Backend* g_backend = nullptr;
}

void useBackend(Backend& b) {
    g_backend = &b;
}

Backend& platformBackend() {
    if (!g_backend) {
        std::fputs("gl11: a GL call came before gl11::useBackend\n", stderr);
        std::abort();
    }
    return *g_backend;
}

} // namespace gl11
