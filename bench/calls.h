// One frame's GL calls as a list: written by the recording binaries, replayed into whichever GL the
// binary links (the real one for the frame's replay reference, the recording layer for the floor
// of the geometry cost).
#pragma once
#include "glrec.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FrameCall {
    glrec::Op op;
    unsigned e[3];
    float v[4];  // the single-precision arguments, ready to pass
    double d[9]; // gluPerspective and gluLookAt take doubles
};

// The file: a magic line, then one record per call.
namespace callfile {
constexpr char kMagic[8] = {'K', 'F', 'R', 'A', 'M', 'E', '1', '\n'};
struct Stored {
    std::uint32_t op;
    std::uint32_t e[3];
    double f[10];
};
bool replayable(glrec::Op op);
} // namespace callfile

// The names kendo_scene's four texture slots get while recording (the recording layer hands out
// names from 1); the replay puts the real context's names in their place.
constexpr unsigned kFirstTextureName = 1;

// Texture names of the recording, each to be replaced by the name the replaying context gave.
using NameMap = std::vector<std::pair<unsigned, unsigned>>;

// Writes the recorded stream; throws std::runtime_error when a call is of a kind replay() lacks.
// Only in the binaries that link the recording layer.
void saveCalls(const std::string& path, const std::vector<glrec::Call>& calls);
// Reads a stream written by saveCalls, with texture names translated through `names`.
std::vector<FrameCall> loadCalls(const std::string& path, const NameMap& names = {});

// Issues the calls, in order, through the GL entry points this binary links.
void replay(const std::vector<FrameCall>& calls);
