// The layer's drawing side in the browser: WebGL 1 through emscripten's GLES2 functions under
// their emscripten_gl* names (the layer itself answers to GL's own), and the page's frame hook.
#include "backend.h"
#include "entry.h"

#include <cstddef>
#include <emscripten.h>
#include <map>
#include <webgl/webgl1.h>

namespace {

// Vertices arrive in clip space, lit: the shaders only pass them on, then sample and modulate.
const char* const kVertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
attribute vec2 st;
varying vec4 vColour;
varying vec2 vSt;
void main() {
    gl_Position = position;
    vColour = colour;
    vSt = st;
})";

// WebGL 1 does not promise highp in fragment shaders, hence the fallback to mediump.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D image;
uniform bool textured;
varying vec4 vColour;
varying vec2 vSt;
void main() {
    gl_FragColor = textured ? texture2D(image, vSt) * vColour : vColour;
})";

GLuint shader(GLenum type, const char* source) {
    const GLuint s = emscripten_glCreateShader(type);
    emscripten_glShaderSource(s, 1, &source, nullptr);
    emscripten_glCompileShader(s);
    return s;
}

// Program, vertex buffer and attribute layout are set once by ready() and stay bound from then on,
// so a method that binds another program or array buffer must put these back. The texture binding
// is shared by drawing and uploads and is not preserved; each use binds its own texture first.
class WebGl : public gl11::Backend {
  public:
    void clear(bool colour, bool depth) override {
        start();
        emscripten_glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    }

    void draw(const std::vector<gl11::DrawVertex>& v,
              const std::vector<gl11::Batch>& batches) override {
        start();
        // Replaces the buffer's whole contents with the vertices of all batches. The buffer object
        // stays the same, so the attribute pointers set in ready() remain valid, and each batch
        // picks its range by first and count.
        emscripten_glBufferData(GL_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(v.size() * sizeof(gl11::DrawVertex)),
                                v.data(), GL_STREAM_DRAW);
        for (const gl11::Batch& b : batches) {
            (b.depthTest ? emscripten_glEnable : emscripten_glDisable)(GL_DEPTH_TEST);
            emscripten_glUniform1i(textured_, b.textured ? 1 : 0);
            // An untextured batch leaves the previous texture bound; the shader then outputs the
            // plain vertex colour.
            if (b.textured) emscripten_glBindTexture(GL_TEXTURE_2D, texture(b.texture));
            emscripten_glDrawArrays(b.shape == gl11::Shape::Lines ? GL_LINES : GL_TRIANGLES,
                                    b.first, b.count);
        }
    }

    void image(unsigned name, int width, int height, const unsigned char* rgba) override {
        ready();
        // The first use of a name creates its texture, so image and sampling can come in either
        // order: filters and wrap modes belong to the texture object and survive a new upload.
        emscripten_glBindTexture(GL_TEXTURE_2D, texture(name));
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA,
                                GL_UNSIGNED_BYTE, rgba);
    }

    void sampling(unsigned name, unsigned minFilter, unsigned magFilter, unsigned wrapS,
                  unsigned wrapT) override {
        ready();
        emscripten_glBindTexture(GL_TEXTURE_2D, texture(name));
        // image fills level 0 alone, while a new texture's default minifying filter expects
        // mipmaps. Until a filter without mipmaps is set here, a texture larger than one texel
        // counts as incomplete and samples as black.
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                   static_cast<GLint>(minFilter));
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                   static_cast<GLint>(magFilter));
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
    }

    // The end of a frame: the page learns that one more frame is drawn, and how long the CPU
    // spent on it from its first GL call.
    void flush() override {
        emscripten_glFlush();
        // A negative start means no clear or draw has happened since the last flush, and the time
        // is reported as 0. A start at 100 and a flush at 104.5 report 4.5 ms.
        const double ms = frameStart_ < 0 ? 0 : emscripten_get_now() - frameStart_;
        // Lets the next clear or draw open a new frame; otherwise the time would keep growing from
        // the first one.
        frameStart_ = -1;
        // The frameDrawn hook is optional: a page that does not define it is simply not told.
        EM_ASM(
            {
                if (Module.frameDrawn) Module.frameDrawn($0);
            },
            ms);
    }

    int maxTextureSize() override {
        ready();
        GLint size = 0;
        emscripten_glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        return size;
    }

  private:
    // A frame's time runs from its first clear or draw.
    void start() {
        // Taken before ready(), so when a clear or draw triggers the setup, that frame's time
        // includes it.
        if (frameStart_ < 0) frameStart_ = emscripten_get_now();
        ready();
    }

    // Set up on the first call, when the program's window (the page's WebGL context) exists.
    void ready() {
        // A nonzero program name doubles as the mark that setup has run.
        if (program_) return;
        program_ = emscripten_glCreateProgram();
        emscripten_glAttachShader(program_, shader(GL_VERTEX_SHADER, kVertexShader));
        emscripten_glAttachShader(program_, shader(GL_FRAGMENT_SHADER, kFragmentShader));
        const char* const attributes[3] = {"position", "colour", "st"};
        // Must come before linking, because bound locations take effect at link time. It fixes
        // position, colour and st at 0, 1 and 2, the indices the pointer loop below uses.
        for (GLuint i = 0; i < 3; ++i)
            emscripten_glBindAttribLocation(program_, i, attributes[i]);
        emscripten_glLinkProgram(program_);
        emscripten_glUseProgram(program_);
        textured_ = emscripten_glGetUniformLocation(program_, "textured");
        // Uniforms are written to the program in use, so this has to follow glUseProgram. The
        // sampler reads unit 0, the unit active by default and the one the texture binds here go
        // to.
        emscripten_glUniform1i(emscripten_glGetUniformLocation(program_, "image"), 0);
        GLuint buffer = 0;
        emscripten_glGenBuffers(1, &buffer);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const GLsizei stride = sizeof(gl11::DrawVertex);
        // Floats per attribute, in the same order as the names above and the offsets below; a
        // change to DrawVertex must be matched in all three.
        const int sizes[3] = {4, 4, 2};
        const std::size_t offsets[3] = {offsetof(gl11::DrawVertex, clip),
                                        offsetof(gl11::DrawVertex, rgba),
                                        offsetof(gl11::DrawVertex, st)};
        for (GLuint i = 0; i < 3; ++i) {
            emscripten_glEnableVertexAttribArray(i);
            // With a buffer bound, the pointer argument is a byte offset into it, and the call
            // records that buffer, so the bind above must come first.
            emscripten_glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                             reinterpret_cast<const void*>(offsets[i]));
        }
        emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    GLuint texture(unsigned name) {
        // A name not seen before is inserted as 0, and the reference lets glGenTextures store the
        // new texture straight into the map. Name 0 gets a real texture as well, because binding 0
        // in WebGL means no texture.
        GLuint& t = textures_[name];
        if (t == 0) emscripten_glGenTextures(1, &t);
        return t;
    }

    GLuint program_ = 0;
    GLint textured_ = -1;
    std::map<unsigned, GLuint> textures_;
    double frameStart_ = -1;
};

} // namespace

gl11::Backend& gl11::platformBackend() {
    // Built on the first call and shared by all later ones. Construction makes no GL call, so the
    // backend can be fetched before a context exists.
    static WebGl webgl;
    return webgl;
}
