// One TGA load checked against the bytes of its file: shared by the fuzzer and the replay tests.
#pragma once
#include <cstddef>
#include <string>

// Loads path with cargarTGA through the recording layer (reset before and after) and checks the
// answer and the record against what the file's bytes call for: the result, the sizes stored,
// the pixels swapped into an exactly sized buffer, one upload on success, no GL but the query of
// the largest texture and no buffer on failure, no file left open. An accepted header is loaded
// twice: where GL takes its larger side exactly, and where GL takes one texel less, which must
// fail. Frees the pixels. Returns what is wrong, empty when nothing is; *result receives the
// loader's answer where the image fits.
std::string checkTgaLoad(const char* path, const unsigned char* bytes, std::size_t size,
                         int* result);
