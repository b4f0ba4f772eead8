// A recorded GL call stream in a file: the recording layer's calls, one frame after another (a
// frame ends with its swap), written by one process and read by another.
#pragma once
#include "glrec.h"

#include <cstdio>
#include <string>
#include <vector>

namespace gl11_test {

// Appends the calls to an open file; false on a write error.
bool writeCalls(std::FILE* out, const std::vector<glrec::Call>& calls);
// Every call of the file; throws std::runtime_error if it cannot be read in full.
std::vector<glrec::Call> readCalls(const std::string& path);

} // namespace gl11_test
