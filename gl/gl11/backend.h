// What the GL 1.1 layer hands to the drawing side: vertices already transformed to clip space and
// lit, in batches of triangles or lines; clears; texture images and their sampling. The browser's
// side draws them with WebGL; native tests keep them. Enum values are GL's (GL_NEAREST, ...).
#pragma once
#include <vector>

namespace gl11 {

struct DrawVertex {
    float clip[4]; // x, y, z, w: clipping and the division by w are the drawing side's
    float rgba[4]; // in [0, 1]
    float st[2];
};

enum class Shape { Triangles, Lines };

// Vertices [first, first + count) of one draw, all with the same state.
struct Batch {
    Shape shape;
    bool textured;    // sample `texture` and multiply (GL_MODULATE); false: the colour alone
    unsigned texture; // a texture name, meaningful when textured
    bool depthTest;   // GL_LESS against the depth buffer, which the draw then writes
    int first;
    int count;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Clears the colour buffer to (0, 0, 0, 0) and/or the depth buffer to 1.
    virtual void clear(bool colour, bool depth) = 0;
    // Draws the batches in order, over the image so far.
    virtual void draw(const std::vector<DrawVertex>& vertices,
                      const std::vector<Batch>& batches) = 0;
    // Gives texture `name` a width by height image: tight RGBA, first row at t = 0.
    virtual void image(unsigned name, int width, int height, const unsigned char* rgba) = 0;
    // Its filters (GL_NEAREST or GL_LINEAR) and wraps (GL_REPEAT or GL_CLAMP_TO_EDGE).
    virtual void sampling(unsigned name, unsigned minFilter, unsigned magFilter, unsigned wrapS,
                          unsigned wrapT) = 0;
    // Everything handed over so far is to be carried out (glFlush).
    virtual void flush() = 0;
    // The largest width or height of a texture image.
    virtual int maxTextureSize() = 0;
};

} // namespace gl11
