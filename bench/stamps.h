// What the preloaded swapstamp writes to its FIFO: one record per event, written whole.
#pragma once
#include <cstdint>

struct Stamp {
    static constexpr std::uint32_t kFrameStart = 1; // glClear, the first call of a frame
    static constexpr std::uint32_t kSwapped = 2;    // glXSwapBuffers has returned
    std::uint32_t kind;
    std::uint32_t unused;
    std::uint64_t ns; // CLOCK_MONOTONIC
};
