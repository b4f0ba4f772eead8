// The GL 1.1 layer's state machine: state changes, per-vertex work, primitive assembly, batches.
#include "context.h"

#include "texels.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace gl11 {

namespace {

constexpr std::size_t kStackDepth = 32;
// Mesa's buffer of glBegin/glEnd vertices: its size in bytes, the primitives it holds before it
// is drawn, and the vertices of a run its clipper or rasteriser takes at once.
constexpr long kBufferBytes = 512 * 1024;
constexpr std::size_t kMaxPrims = 64;
constexpr int kRunVertices = 4096;

Rgba rgba(const float* p) {
    return {p[0], p[1], p[2], p[3]};
}

bool same(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool same(const Vec4& a, const Vec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool outside(const DrawVertex& v) {
    const float* c = v.clip;
    return !(std::fabs(c[0]) <= c[3] && std::fabs(c[1]) <= c[3] && std::fabs(c[2]) <= c[3]);
}

bool mipmapped(unsigned filter) {
    return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
           filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

} // namespace

Context::Texture::Texture()
    : minFilter(GL_NEAREST_MIPMAP_LINEAR), magFilter(GL_LINEAR), wrapS(GL_REPEAT),
      wrapT(GL_REPEAT) {}

Context::Context(Backend& out) : out_(out) {
    textures_[0] = Texture();
}

// Attributes given outside blocks since the buffer's use started over, and no vertex: Mesa
// starts over again, so that they stay out of the vertices.
void Context::begin(unsigned mode) {
    if (inside_) return;
    updateTransforms();
    if (vertexSize_ && !used_[Position]) flushStored();
    inside_ = true;
    mode_ = mode;
    Prim p{mode, static_cast<int>(run_.size()), 0, {Shape::Triangles, false, 0, depthTest_, 0, 0}};
    p.state.textured = texturing(&p.state.texture);
    prims_.push_back(p);
}

// A two-vertex strip is a segment; consecutive blocks of whole quads, or of segments, are one
// primitive.
void Context::end() {
    if (!inside_) return;
    inside_ = false;
    Prim& p = prims_.back();
    p.count = static_cast<int>(run_.size()) - p.first;
    if (p.count) stored_ = true;
    if (p.mode == GL_LINE_STRIP && p.count == 2) p.mode = GL_LINES;
    if (prims_.size() >= 2) {
        Prim& q = prims_[prims_.size() - 2];
        if (q.mode == p.mode && ((p.mode == GL_QUADS && q.count % 4 == 0) ||
                                 (p.mode == GL_LINES && q.count % 2 == 0))) {
            q.count += p.count;
            prims_.pop_back();
        }
    }
    if (prims_.size() == kMaxPrims) drawBuffer();
}

void Context::use(int attribute, int size) {
    if (used_[attribute] < size) widen(attribute, size);
}

// A wider vertex: what the buffer holds is drawn first; its room is counted from there.
void Context::widen(int attribute, int size) {
    const int before = static_cast<int>(run_.size());
    const int old = used_[attribute];
    wrapBuffer();
    if (!inside_ && old == 0 && before > 8 && vertexSize_) startUseOver();
    used_[attribute] = size;
    vertexSize_ += size - old;
    const long room = (kBufferBytes - bufferUsed_) / (vertexSize_ * 4);
    maxVertices_ = room > 0 ? static_cast<int>(room) - 1 : 0;
}

void Context::startUseOver() {
    std::fill(std::begin(used_), std::end(used_), 0);
    vertexSize_ = 0;
}

void Context::normal(float x, float y, float z) {
    use(Normal, 3);
    normal_ = {x, y, z};
    normalStale_ = true;
}

void Context::texCoord(float s, float t) {
    use(TexCoord, 2);
    st_[0] = s;
    st_[1] = t;
}

// What Mesa works out when a block begins after a matrix changed: the modelview's kind and
// inverse, the projection times the modelview, the space the vertices are lit in.
void Context::updateTransforms() {
    if (!transformsStale_) return;
    Matrix& modelview = modelview_.back();
    modelview.settle();
    modelviewProjection_ = product(projection_.back(), modelview);
    normalMatrix_ = normalMatrix(modelview);
    normalStale_ = true;
    transformsStale_ = false;
    // Lights in object space move with the modelview; in eye space they stay where they are.
    if (!eyeSpace_ || !litInEyeSpace(lighting_, modelview)) shadingStale_ = true;
}

void Context::updateShading() {
    const Matrix& modelview = modelview_.back();
    eyeSpace_ = litInEyeSpace(lighting_, modelview);
    shading_ = eyeSpace_ ? Shading(lighting_) : Shading(lighting_, &modelview);
    shadingStale_ = false;
}

void Context::vertex(float x, float y, float z) {
    if (!inside_) return;
    use(Position, 3);
    const Vec4 v{x, y, z, 1};
    const Vec4 c = modelviewProjection_ * v;
    Rgba colour = colour_;
    float nl[kLights] = {};
    if (lightingOn_) {
        if (shadingStale_) updateShading();
        float* watched = watch_ ? nl : nullptr;
        if (eyeSpace_) {
            const float* m = modelview_.back().values().m;
            const Vec3 e{m[0] * x + m[4] * y + m[8] * z + m[12],
                         m[1] * x + m[5] * y + m[9] * z + m[13],
                         m[2] * x + m[6] * y + m[10] * z + m[14]};
            if (normalStale_) normalEye_ = normalMatrix_ * normal_, normalStale_ = false;
            colour = shading_.colour(e, normalEye_, watched);
        } else {
            colour = shading_.colour({x, y, z}, normal_, watched);
        }
    }
    if (watch_) {
        Lit lit{c, colour, lightingOn_, {}};
        if (lightingOn_) std::copy_n(nl, kLights, lit.nl);
        watch_(lit, lighting_);
    }
    run_.push_back(
        {{c.x, c.y, c.z, c.w}, {colour.r, colour.g, colour.b, colour.a}, {st_[0], st_[1]}});
    if (static_cast<int>(run_.size()) >= maxVertices_) wrapBuffer();
}

// A material is an attribute of the vertices that follow, front and back apart, each colour
// four floats and the shininess one. Lighting is one-sided: only the front material is used.
void Context::material(unsigned face, unsigned pname, const float* p) {
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) return;
    int first;
    switch (pname) {
    case GL_EMISSION:
        first = 0;
        break;
    case GL_AMBIENT:
    case GL_AMBIENT_AND_DIFFUSE:
        first = 1;
        break;
    case GL_DIFFUSE:
        first = 2;
        break;
    case GL_SPECULAR:
        first = 3;
        break;
    case GL_SHININESS:
        if (!(p[0] >= 0 && p[0] <= 128)) return;
        first = 4;
        break;
    default:
        return;
    }
    const int last = pname == GL_AMBIENT_AND_DIFFUSE ? 2 : first;
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 && face == GL_BACK) || (side == 1 && face == GL_FRONT)) continue;
        for (int k = first; k <= last; ++k)
            use(FirstMaterial + side * 5 + k, k == 4 ? 1 : 4);
    }
    if (face == GL_BACK) return;
    shadingStale_ = true;
    Material& m = lighting_.front;
    switch (pname) {
    case GL_AMBIENT:
        m.ambient = rgba(p);
        break;
    case GL_DIFFUSE:
        m.diffuse = rgba(p);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        m.ambient = m.diffuse = rgba(p);
        break;
    case GL_SPECULAR:
        m.specular = rgba(p);
        break;
    case GL_EMISSION:
        m.emission = rgba(p);
        break;
    case GL_SHININESS:
        m.shininess = p[0];
        break;
    default:
        break;
    }
}

void Context::light(unsigned id, unsigned pname, const float* p) {
    if (inside_ || id < GL_LIGHT0 || id >= GL_LIGHT0 + kLights) return;
    Light& l = lighting_.lights[id - GL_LIGHT0];
    Rgba* colour = pname == GL_AMBIENT    ? &l.ambient
                   : pname == GL_DIFFUSE  ? &l.diffuse
                   : pname == GL_SPECULAR ? &l.specular
                                          : nullptr;
    if (colour) {
        const Rgba c = rgba(p);
        if (!same(*colour, c)) stateChange(), *colour = c, shadingStale_ = true;
    } else if (pname == GL_POSITION) {
        const Vec4 e = modelview_.back().values() * Vec4{p[0], p[1], p[2], p[3]};
        if (!same(l.position, e)) stateChange(), l.position = e, shadingStale_ = true;
    }
}

void Context::enable(unsigned cap, bool on) {
    if (inside_) return;
    bool* flag = cap == GL_LIGHTING     ? &lightingOn_
                 : cap == GL_DEPTH_TEST ? &depthTest_
                 : cap == GL_TEXTURE_2D ? &texture2d_
                                        : nullptr;
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) flag = &lighting_.lights[cap - GL_LIGHT0].on;
    if (!flag || *flag == on) return;
    stateChange();
    *flag = on;
    shadingStale_ = true;
}

void Context::genTextures(int n, unsigned* names) {
    if (inside_) return;
    for (int i = 0; i < n; ++i) {
        while (textures_.count(nextName_))
            ++nextName_;
        names[i] = nextName_;
        textures_[nextName_++] = Texture();
    }
}

void Context::bindTexture(unsigned target, unsigned name) {
    if (inside_ || target != GL_TEXTURE_2D) return;
    textures_.emplace(name, Texture());
    if (name != bound_) stateChange();
    bound_ = name;
}

void Context::texImage2D(unsigned target, int level, int internalFormat, int width, int height,
                         int border, unsigned format, unsigned type, const void* pixels) {
    if (inside_ || target != GL_TEXTURE_2D || level != 0 || border != 0 ||
        type != GL_UNSIGNED_BYTE || (format != GL_RGB && format != GL_RGBA))
        return;
    bool keepAlpha;
    switch (internalFormat) {
    case 3:
    case GL_RGB:
    case GL_RGB8:
        keepAlpha = false;
        break;
    case 4:
    case GL_RGBA:
    case GL_RGBA8:
        keepAlpha = true;
        break;
    default:
        return;
    }
    // Any size up to the largest, as Mesa takes it (GL 2.0 dropped the powers of two).
    if (width < 1 || height < 1 || width > out_.maxTextureSize() || height > out_.maxTextureSize())
        return;
    submit();
    const std::vector<unsigned char> rgbaBytes =
        toRgba(static_cast<const unsigned char*>(pixels), width, height,
               format == GL_RGB ? Texels::Rgb : Texels::Rgba, unpackAlignment_, keepAlpha);
    Texture& t = textures_[bound_];
    t.hasImage = true;
    out_.image(bound_, width, height, rgbaBytes.data());
    sendSampling(bound_, t);
}

// Only a new, valid value changes anything.
void Context::texParameter(unsigned target, unsigned pname, float value) {
    if (inside_ || target != GL_TEXTURE_2D) return;
    const auto v = static_cast<unsigned>(value);
    Texture& t = textures_[bound_];
    unsigned* field;
    bool valid;
    switch (pname) {
    case GL_TEXTURE_MIN_FILTER:
        field = &t.minFilter;
        valid = v == GL_NEAREST || v == GL_LINEAR || mipmapped(v);
        break;
    case GL_TEXTURE_MAG_FILTER:
        field = &t.magFilter;
        valid = v == GL_NEAREST || v == GL_LINEAR;
        break;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        field = pname == GL_TEXTURE_WRAP_S ? &t.wrapS : &t.wrapT;
        valid = v == GL_REPEAT || v == GL_CLAMP;
        break;
    default:
        return;
    }
    if (!valid || *field == v) return;
    stateChange();
    *field = v;
    if (t.hasImage) {
        submit();
        sendSampling(bound_, t);
    }
}

// GL_CLAMP goes as GL_CLAMP_TO_EDGE: with no border the two differ only where GL_LINEAR blends
// in the border colour. A mipmapped minifying filter never reaches here: such a texture is
// incomplete and not sampled.
void Context::sendSampling(unsigned name, const Texture& t) {
    const auto wrap = [](unsigned w) { return w == GL_CLAMP ? GL_CLAMP_TO_EDGE : w; };
    out_.sampling(name, mipmapped(t.minFilter) ? GL_NEAREST : t.minFilter, t.magFilter,
                  wrap(t.wrapS), wrap(t.wrapT));
}

void Context::pixelStore(unsigned pname, int value) {
    if (inside_) return;
    if (pname != GL_UNPACK_ALIGNMENT) return;
    if (value == 1 || value == 2 || value == 4 || value == 8) unpackAlignment_ = value;
}

void Context::matrixMode(unsigned mode) {
    if (inside_) return;
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) projectionMode_ = mode == GL_PROJECTION;
}

// Mesa settles the matrix it copies, so that a pop brings back a settled matrix.
void Context::pushMatrix() {
    if (inside_ || stack().size() >= kStackDepth) return;
    stack().back().settle();
    stack().push_back(stack().back());
    changedSincePush() = false;
}

// Bringing back a matrix that differs from the one in use is a state change.
void Context::popMatrix() {
    if (inside_ || stack().size() <= 1) return;
    std::vector<Matrix>& s = stack();
    if (changedSincePush() && !(s.back() == s[s.size() - 2])) stateChange();
    s.pop_back();
    changedSincePush() = true;
    transformsStale_ = true;
}

void Context::matrixChanged() {
    stateChange();
    changedSincePush() = true;
    transformsStale_ = true;
}

void Context::loadIdentity() {
    if (inside_) return;
    matrixChanged();
    stack().back().loadIdentity();
}

void Context::multMatrix(const Mat4& m) {
    if (inside_ || std::memcmp(m.m, Mat4::identity().m, sizeof m.m) == 0) return;
    matrixChanged();
    stack().back().multiply(m);
}

void Context::translate(float x, float y, float z) {
    if (inside_) return;
    matrixChanged();
    stack().back().translate(x, y, z);
}

void Context::rotate(float degrees, float x, float y, float z) {
    if (inside_) return;
    if (degrees == 0) return stateChange();
    matrixChanged();
    stack().back().rotate(degrees, x, y, z);
}

void Context::clear(unsigned mask) {
    if (inside_) return;
    submit();
    out_.clear((mask & GL_COLOR_BUFFER_BIT) != 0, (mask & GL_DEPTH_BUFFER_BIT) != 0);
}

void Context::flush() {
    if (inside_) return;
    submit();
    out_.flush();
}

void Context::shadeModel(unsigned mode) {
    if (inside_) return;
    if ((mode != GL_FLAT && mode != GL_SMOOTH) || flat_ == (mode == GL_FLAT)) return;
    stateChange();
    flat_ = mode == GL_FLAT;
}

void Context::hint(unsigned target, unsigned mode) {
    if (inside_ || (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE)) return;
    const auto h = hints_.emplace(target, GL_DONT_CARE).first;
    if (h->second == mode) return;
    stateChange();
    h->second = mode;
}

bool Context::integer(unsigned pname, int* value) {
    if (inside_ || pname != GL_MAX_TEXTURE_SIZE) return false;
    *value = out_.maxTextureSize();
    return true;
}

bool Context::texturing(unsigned* name) const {
    const auto t = textures_.find(bound_);
    *name = bound_;
    return texture2d_ && t->second.hasImage && !mipmapped(t->second.minFilter);
}

// A state change: the vertices given since the last one are drawn, and the buffer's use of
// attributes starts over.
void Context::stateChange() {
    if (stored_) flushStored();
}

void Context::flushStored() {
    if (!run_.empty()) drawBuffer();
    if (vertexSize_) startUseOver();
    stored_ = false;
}

// The buffer is drawn in the middle of a block: that block's vertices of an unfinished quad, or
// the last of a strip, go on at the start of the buffer after it.
void Context::wrapBuffer() {
    if (prims_.empty()) {
        run_.clear();
        return;
    }
    if (inside_) prims_.back().count = static_cast<int>(run_.size()) - prims_.back().first;
    const Batch state = prims_.back().state;
    if (!run_.empty()) drawBuffer();
    prims_.clear();
    if (inside_) prims_.push_back({mode_, 0, 0, state});
}

// Draws the buffer's primitives. The vertices of an unfinished primitive are kept; the buffer's
// room is counted on from what was drawn, and it starts anew when less than 1 KB is left.
void Context::drawBuffer() {
    int kept = 0;
    if (inside_ && !prims_.empty()) {
        const int count = prims_.back().count;
        kept = mode_ == GL_QUADS ? count % 4 : mode_ == GL_LINE_STRIP ? std::min(1, count) : 0;
    }
    if (kept != static_cast<int>(run_.size()))
        for (const Prim& p : prims_)
            assemble(p);
    bufferUsed_ += static_cast<long>(run_.size()) * vertexSize_ * 4;
    if (!(kBufferBytes > bufferUsed_ + 1024)) bufferUsed_ = 0;
    const long room = vertexSize_ ? (kBufferBytes - bufferUsed_) / (vertexSize_ * 4) : 0;
    maxVertices_ = room > 0 ? static_cast<int>(room) - 1 : 0;
    prims_.clear();
    run_.erase(run_.begin(), run_.end() - kept);
}

// A quad becomes two triangles along one of its diagonals, chosen per run of the primitive's
// vertices; a line strip its segments, separate segments themselves. Leftover vertices of an
// unfinished quad are dropped, as GL drops them. Flat shading gives each primitive the colour of
// its last vertex.
void Context::assemble(const Prim& p) {
    const Shape shape = p.mode == GL_QUADS ? Shape::Triangles : Shape::Lines;
    if (p.mode != GL_QUADS && p.mode != GL_LINE_STRIP && p.mode != GL_LINES) return;
    const DrawVertex* v = run_.data() + p.first;
    const int n = p.count;
    const int first = static_cast<int>(vertices_.size());
    const auto emit = [&](int i, int provoking) {
        vertices_.push_back(v[i]);
        if (flat_) std::copy_n(v[provoking].rgba, 4, vertices_.back().rgba);
    };
    if (p.mode == GL_QUADS) {
        static const int kFilled[6] = {0, 1, 2, 0, 2, 3}, kClipped[6] = {0, 1, 3, 1, 2, 3};
        const int whole = n - n % 4;
        for (int start = 0; start < whole; start += kRunVertices) {
            const int end = std::min(whole, start + kRunVertices);
            const int* split = std::any_of(v + start, v + end, outside) ? kClipped : kFilled;
            for (int q = start; q < end; q += 4)
                for (int k = 0; k < 6; ++k)
                    emit(q + split[k], q + 3);
        }
    } else {
        const int step = p.mode == GL_LINES ? 2 : 1;
        for (int i = 0; i + 1 < n; i += step) {
            emit(i, i + 1);
            emit(i + 1, i + 1);
        }
    }
    const int count = static_cast<int>(vertices_.size()) - first;
    if (count == 0) return;
    Batch batch = p.state;
    batch.shape = shape;
    batch.first = first;
    batch.count = count;
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.shape == batch.shape && last.textured == batch.textured &&
            (!batch.textured || last.texture == batch.texture) &&
            last.depthTest == batch.depthTest) {
            last.count += batch.count;
            return;
        }
    }
    batches_.push_back(batch);
}

void Context::submit() {
    stateChange();
    if (!batches_.empty()) out_.draw(vertices_, batches_);
    vertices_.clear();
    batches_.clear();
}

} // namespace gl11
