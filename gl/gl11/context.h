// The GL 1.1 state machine of the layer, in plain C++ (no GL is called here): matrix stacks, the
// current normal and texture coordinate, materials and lights, texture objects, and glBegin/glEnd
// blocks turned into lit clip-space vertices for a Backend. One method per GL entry point it
// serves, with GL's arguments and meaning; GLU's matrices come in through multMatrix (and
// translate, for gluLookAt's eye).
//
// What it keeps of GL 1.1: the modelview and projection stacks (32 deep), GL_QUADS and
// GL_LINE_STRIP, per-vertex lighting (lighting.h), smooth or flat shading, 2D texture objects
// with GL_MODULATE and the rule that an incomplete texture (name 0 included, which has no image)
// means no texturing, depth test, clear.
//
// Quads are split into triangles along the diagonal Mesa's rasteriser takes, which it chooses per
// draw: consecutive glBegin/glEnd blocks with no state change between them are one draw, and a
// draw with any vertex outside the view volume goes through Mesa's clipper, which splits every
// quad of it (v0 v1 v3) (v1 v2 v3); any other draw is split (v0 v1 v2) (v0 v2 v3). What ends a
// draw, as in Mesa: glMaterial (even inside a block or with the same values), a matrix multiply,
// rotation, translation or load, a texture image or parameter, a clear or flush, and a change to
// the texture binding, to a cap, to a light, to the matrix mode, to the unpack alignment or to
// the shading model (the same value again ends nothing); normals, texture coordinates, matrix
// pushes and pops and the identity multiplied in do not.
// Transforms and lighting follow Mesa's order of float operations (math3d.h, lighting.h),
// including when Mesa works a matrix's kind and inverse out: at a push and when a block begins.
// A call GL would refuse (a bad enum, a matrix call inside glBegin/glEnd, a stack over- or
// underflow) is ignored; no error code is kept.
#pragma once
#include "backend.h"
#include "lighting.h"
#include "math3d.h"

#include <functional>
#include <map>
#include <vector>

namespace gl11 {

class Context {
  public:
    explicit Context(Backend& out);

    void begin(unsigned mode);
    void end();
    void normal(float x, float y, float z);
    void texCoord(float s, float t);
    void vertex(float x, float y, float z);
    void material(unsigned face, unsigned pname, const float* params);
    void light(unsigned light, unsigned pname, const float* params);
    void enable(unsigned cap, bool on);
    void genTextures(int n, unsigned* names);
    void bindTexture(unsigned target, unsigned name);
    void texImage2D(unsigned target, int level, int internalFormat, int width, int height,
                    int border, unsigned format, unsigned type, const void* pixels);
    void texParameter(unsigned target, unsigned pname, float value);
    void pixelStore(unsigned pname, int value);
    void matrixMode(unsigned mode);
    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void multMatrix(const Mat4& m);
    void translate(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    void clear(unsigned mask);
    void flush();
    void shadeModel(unsigned mode);
    void hint(unsigned target, unsigned mode);
    // glGetIntegerv: true, with *value set, for GL_MAX_TEXTURE_SIZE; false for anything else.
    bool integer(unsigned pname, int* value);

    // A vertex as the layer computed it: clip position and colour; `lit` when lighting was on,
    // and then n.L of each light that is on (nl[i] for light i).
    struct Lit {
        Vec4 clip;
        Rgba colour;
        bool lit;
        float nl[kLights];
    };
    // Calls `f` for every vertex given inside glBegin/glEnd, in order, with the lighting state
    // it was lit with. Empty: none.
    void watch(std::function<void(const Lit&, const Lighting&)> f) { watch_ = std::move(f); }

  private:
    struct Texture {
        bool hasImage = false;
        unsigned minFilter, magFilter, wrapS, wrapT;
        Texture();
    };
    std::vector<Matrix>& stack() { return projectionMode_ ? projection_ : modelview_; }
    bool& changedSincePush() { return projectionMode_ ? projectionChanged_ : modelviewChanged_; }
    void matrixChanged();
    void updateTransforms();
    void updateShading();

    // Mesa's buffer of glBegin/glEnd vertices, which decides where its draws end. A vertex takes
    // the room of the attributes in use (floats: position 3, normal 3, texture coordinate 2,
    // each material colour 4, shininess 1); an attribute not yet in use ends the draw under way
    // when it comes (and, outside a block after more than 8 vertices, starts the use over), as
    // does a full buffer or a 64th primitive; a state change ends it and starts the use over.
    // Consecutive blocks of quads are one primitive, and each run of up to 4096 of its vertices
    // is split along one diagonal: (v0 v1 v3) (v1 v2 v3) when any of them is outside the view
    // volume (Mesa's clipper), else (v0 v1 v2) (v0 v2 v3).
    enum Attribute { Position, Normal, TexCoord, FirstMaterial, kAttributes = FirstMaterial + 10 };
    // A primitive of the buffer: vertices [first, first + count) of run_.
    struct Prim {
        unsigned mode;
        int first, count;
        Batch state;
    };
    void use(int attribute, int size);
    void widen(int attribute, int size);
    void wrapBuffer();
    void drawBuffer();
    void flushStored();
    void stateChange();
    void startUseOver();
    void assemble(const Prim& p);
    void submit();
    void sendSampling(unsigned name, const Texture& t);
    bool texturing(unsigned* name) const;

    Backend& out_;
    std::vector<Matrix> modelview_{Matrix()}, projection_{Matrix()};
    bool modelviewChanged_ = false, projectionChanged_ = false;
    bool projectionMode_ = false;
    // As of the last glBegin: the projection times the modelview, and the normals' matrix.
    Mat4 modelviewProjection_ = Mat4::identity();
    Mat3 normalMatrix_{};
    bool transformsStale_ = true;

    Vec3 normal_{0, 0, 1};
    Vec3 normalEye_; // normal_ in eye space, when not stale
    bool normalStale_ = true;
    float st_[2] = {0, 0};
    Rgba colour_{1, 1, 1, 1};
    Lighting lighting_;
    Shading shading_{lighting_};
    bool shadingStale_ = false;
    bool eyeSpace_ = true; // lit in eye space, or in the modelview's object space
    bool lightingOn_ = false, depthTest_ = false, texture2d_ = false, flat_ = false;

    std::map<unsigned, Texture> textures_;
    unsigned bound_ = 0, nextName_ = 1;
    int unpackAlignment_ = 4;
    std::map<unsigned, unsigned> hints_;

    bool inside_ = false;
    unsigned mode_ = 0;
    std::vector<DrawVertex> run_; // the vertices in the buffer since its last draw
    std::vector<Prim> prims_;
    int used_[kAttributes] = {}; // floats of each attribute in use
    int vertexSize_ = 0;         // floats per vertex
    long bufferUsed_ = 0;        // bytes of the buffer already drawn
    int maxVertices_ = 0;        // vertices the rest of the buffer holds, less one
    bool stored_ = false;        // vertices given since the last state change
    std::vector<DrawVertex> vertices_;
    std::vector<Batch> batches_;

    std::function<void(const Lit&, const Lighting&)> watch_;
};

} // namespace gl11
