// TGA texture loader: the header check, byte count, read and swap work on bytes with no GL; only
// uploadTexture (and so cargarTGA) calls GL.
#pragma once
#include "state.h"

#include <cstddef>
#include <cstdint>

// Loads an uncompressed 24- or 32-bit TGA into tex and uploads it as a 2D texture, left bound.
// 1: loaded; 0: file missing or unacceptable; -1: no memory for the pixels, too few of them, or
// an image wider or higher than the largest texture GL takes (GL_MAX_TEXTURE_SIZE, asked first).
// Needs a current GL context.
int cargarTGA(const char* path, Textura* tex);

// The largest side a header can state: as a bound, none at all.
constexpr int kTgaAnySide = 65535;

// All of a load but the upload, no GL: open, check, read, swap to R, G, B(, A), close. Same results
// and messages as cargarTGA; on 1 the record holds the pixels, on any failure datos is null.
// Opening never waits: a FIFO with no writer, or a device with nothing to give, reads as a file
// that ends there. An image wider or higher than maxSide fails as a short one does, before any
// memory is reserved or any pixel read.
int decodeTGA(const char* path, Textura* tex, int maxSide = kTgaAnySide);

// Uploads tex's pixels into a new texture name stored in tex->id, and leaves it bound.
void uploadTexture(Textura* tex);

enum class TgaHeader {
    Accepted, // ancho, alto and bits stored
    Foreign,  // fewer than 18 bytes or not uncompressed true colour: rejected without a message
    Invalid,  // zero width or height, or a depth other than 24 and 32 ("Daton invalidos")
};

// Judges the first `got` bytes of a file (at most 18 are looked at). Width and height are stored
// as soon as the six size bytes are there, before they are tested; bits only once accepted.
TgaHeader parseTgaHeader(const unsigned char* head, std::size_t got, Textura* tex);

// ancho * alto * bits/8 without overflow: 65535 * 65535 * 4 does not fit in 32 bits.
std::uint64_t tgaPixelBytes(const Textura& tex);

// Exchanges bytes 0 and 2 of every whole pixel of n bytes (3 or 4): B, G, R(, A) <-> R, G, B(, A).
void swapRedBlue(unsigned char* pixels, std::uint64_t size, int n);
