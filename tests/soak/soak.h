// Key soak: long key streams through the program's keyboard handler, with the frame of every key
// checked on the recorded stream and the scene state checked after it. The checks are one pass
// over the calls of one key, so a hundred thousand keys take seconds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soak {

// One entry of a key mix: `key` is pressed in runs of 1 to `longest` presses (a key held down
// under auto-repeat), chosen with probability weight / total. kAnyKey stands for any code but
// "q", drawn afresh for each run.
struct Weight {
    int key;
    unsigned weight;
    unsigned longest;
};
const int kAnyKey = -1;

// A reproducible stream of at least `count` keys from the mix, never containing "q".
std::vector<unsigned char> keyStream(const std::vector<Weight>& mix, std::size_t count,
                                     std::uint32_t seed);

// The 255 key codes other than "q", in order.
std::vector<unsigned char> everyCodeButQuit();

// What must hold after a key, beyond the frame: "" when it holds, otherwise what is wrong.
using StateCheck = std::function<std::string(unsigned char key)>;

// Checks shared by the three builds: cerca within its range, r and the pose records finite.
std::string commonState();
// Appends a message when `v` is not finite.
void finite(std::string& out, const char* name, double v);

struct Outcome {
    std::size_t keys = 0;   // keys handled before the stream ended or the first fault
    std::string fault;      // "" when every key passed
    std::size_t blocks = 0; // glBegin blocks in each frame
    std::size_t vertices = 0;
};

// Feeds every key to especial. After each one: exactly one swap; every float argument of every
// call finite; the blocks and their vertex counts, in order, those of the first frame; every
// block's primitive type the one the draw mode gives; then `state`. Stops at the first fault.
Outcome drive(const std::vector<unsigned char>& keys, const StateCheck& state);

// A readable name for a key code.
std::string keyName(unsigned char key);

} // namespace soak
