// The layer's drawing side in the browser: WebGL 2 through emscripten's GLES functions under their
// emscripten_gl* names (the layer itself answers to GL's own), and the page's frame hook. WebGL 2
// because it samples a texture of any size with repeat wrapping, as the native GL does; WebGL 1
// takes only powers of two there. It keeps what it needs to draw again after the browser loses
// the context and gives it back, or after the page resizes the canvas: every texture's image and
// sampling, and the last frame. The viewport is the whole drawing buffer, as the native window's
// is the whole window; the page sizes the buffer to the canvas's CSS size times the pixel ratio.
#include "backend.h"
#include "entry.h"

#include <algorithm>
#include <cstddef>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <map>
#include <webgl/webgl1.h>

#ifndef GL11_LARGEST_TEXTURE
#error "GL11_LARGEST_TEXTURE: the page's largest texture side, set by web/CMakeLists.txt"
#endif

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

// A texture as the program gave it, kept to be given again to a restored context.
struct Texture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // empty: no image yet
    // The layer sends these after every image; until then they are never used.
    unsigned minFilter = GL_NEAREST, magFilter = GL_NEAREST, wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    GLuint id = 0;       // its WebGL object in the current context, 0 for none yet
    bool usable = false; // the context took its image (it may run out of memory)
};

// One clear or draw of a frame, kept to draw the frame again.
struct Step {
    bool clear, colour, depth;
    std::vector<gl11::DrawVertex> vertices;
    std::vector<gl11::Batch> batches;
};

class WebGl : public gl11::Backend {
  public:
    void clear(bool colour, bool depth) override {
        start();
        frame_.push_back({true, colour, depth, {}, {}});
        if (drawing()) sendClear(colour, depth);
    }

    void draw(const std::vector<gl11::DrawVertex>& v,
              const std::vector<gl11::Batch>& batches) override {
        start();
        frame_.push_back({false, false, false, v, batches});
        if (drawing()) sendDraw(v, batches);
    }

    void image(unsigned name, int width, int height, const unsigned char* rgba) override {
        const bool on = live();
        Texture& t = textures_[name];
        t.width = width;
        t.height = height;
        t.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        if (on) upload(t);
    }

    void sampling(unsigned name, unsigned minFilter, unsigned magFilter, unsigned wrapS,
                  unsigned wrapT) override {
        Texture& t = textures_[name];
        t.minFilter = minFilter;
        t.magFilter = magFilter;
        t.wrapS = wrapS;
        t.wrapT = wrapT;
        if (live()) sendSampling(t);
    }

    // The end of a frame: the page learns that one more frame is drawn, and how long the CPU
    // spent on it from its first GL call. It counts while the context is lost too: the program
    // drew it, and a restored context shows it.
    void flush() override {
        if (drawing()) emscripten_glFlush();
        last_.swap(frame_);
        frame_.clear();
        const double ms = frameStart_ < 0 ? 0 : emscripten_get_now() - frameStart_;
        frameStart_ = -1;
        EM_ASM(
            {
                if (Module.frameDrawn) Module.frameDrawn($0);
            },
            ms);
    }

    // The context's largest side, but never more than the page's: see GL11_LARGEST_TEXTURE. A
    // lost context has none to tell: then the side the page read from the context before it
    // started the program (Module.largestTexture), so that a loss while the program loads
    // refuses no image that a working context takes.
    int maxTextureSize() override {
        if (gpuLargest_ == 0 && live()) emscripten_glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gpuLargest_);
        if (gpuLargest_ == 0) gpuLargest_ = EM_ASM_INT({ return Module.largestTexture | 0; });
        return std::min(static_cast<int>(gpuLargest_), GL11_LARGEST_TEXTURE);
    }

    // The page heard that the context is lost: its objects are gone with it.
    void lost() { program_ = 0; }

    // A new context: everything made again, then the last frame drawn again (it is no new frame).
    void restored() {
        program_ = 0;
        redraw();
    }

    // While held, frames are made and counted but not drawn: a replayed key script draws only
    // its last frame, when the hold ends.
    void hold(bool on) {
        const bool was = held_;
        held_ = on;
        if (was && !on) redraw();
    }

    // The last frame again, over the whole drawing buffer as it is now (it is no new frame).
    void redraw() {
        if (!drawing() || last_.empty()) return;
        for (const Step& s : last_)
            s.clear ? sendClear(s.colour, s.depth) : sendDraw(s.vertices, s.batches);
        emscripten_glFlush();
    }

  private:
    // A frame's time runs from its first clear or draw.
    void start() {
        if (frameStart_ < 0) frameStart_ = emscripten_get_now();
    }

    // True when there is a context to draw in, as the browser says (the page may not have heard
    // yet of a loss); its objects are made on first use, once the program's window (the page's
    // WebGL context) exists, and again on a new context after a loss: the program, the buffer and
    // every texture with its image and sampling.
    bool live() {
        if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) {
            program_ = 0;
            return false;
        }
        if (program_ == 0) {
            setUp();
            for (auto& entry : textures_) {
                Texture& t = entry.second;
                t.id = 0;
                t.usable = false;
                if (!t.rgba.empty()) upload(t);
            }
        }
        return true;
    }

    bool drawing() { return !held_ && live(); }

    void setUp() {
        viewport_[0] = viewport_[1] = -1;
        program_ = emscripten_glCreateProgram();
        emscripten_glAttachShader(program_, shader(GL_VERTEX_SHADER, kVertexShader));
        emscripten_glAttachShader(program_, shader(GL_FRAGMENT_SHADER, kFragmentShader));
        const char* const attributes[3] = {"position", "colour", "st"};
        for (GLuint i = 0; i < 3; ++i)
            emscripten_glBindAttribLocation(program_, i, attributes[i]);
        emscripten_glLinkProgram(program_);
        emscripten_glUseProgram(program_);
        textured_ = emscripten_glGetUniformLocation(program_, "textured");
        emscripten_glUniform1i(emscripten_glGetUniformLocation(program_, "image"), 0);
        GLuint buffer = 0;
        emscripten_glGenBuffers(1, &buffer);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const GLsizei stride = sizeof(gl11::DrawVertex);
        const int sizes[3] = {4, 4, 2};
        const std::size_t offsets[3] = {offsetof(gl11::DrawVertex, clip),
                                        offsetof(gl11::DrawVertex, rgba),
                                        offsetof(gl11::DrawVertex, st)};
        for (GLuint i = 0; i < 3; ++i) {
            emscripten_glEnableVertexAttribArray(i);
            emscripten_glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                             reinterpret_cast<const void*>(offsets[i]));
        }
        emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    // A clear starts a frame: the viewport follows the drawing buffer, which the page may have
    // resized since the last one.
    void sendClear(bool colour, bool depth) {
        int width = 0, height = 0;
        emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &width,
                                                 &height);
        if (width != viewport_[0] || height != viewport_[1]) {
            emscripten_glViewport(0, 0, width, height);
            viewport_[0] = width;
            viewport_[1] = height;
        }
        emscripten_glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    }

    // A batch whose texture the context could not take is drawn untextured, as GL draws with an
    // image it refused.
    void sendDraw(const std::vector<gl11::DrawVertex>& v, const std::vector<gl11::Batch>& batches) {
        emscripten_glBufferData(GL_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(v.size() * sizeof(gl11::DrawVertex)),
                                v.data(), GL_STREAM_DRAW);
        for (const gl11::Batch& b : batches) {
            (b.depthTest ? emscripten_glEnable : emscripten_glDisable)(GL_DEPTH_TEST);
            const auto t = b.textured ? textures_.find(b.texture) : textures_.end();
            const bool textured = t != textures_.end() && t->second.usable;
            emscripten_glUniform1i(textured_, textured ? 1 : 0);
            if (textured) emscripten_glBindTexture(GL_TEXTURE_2D, t->second.id);
            emscripten_glDrawArrays(b.shape == gl11::Shape::Lines ? GL_LINES : GL_TRIANGLES,
                                    b.first, b.count);
        }
    }

    void upload(Texture& t) {
        if (t.id == 0) emscripten_glGenTextures(1, &t.id);
        emscripten_glBindTexture(GL_TEXTURE_2D, t.id);
        while (emscripten_glGetError() != GL_NO_ERROR) {
        }
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA,
                                GL_UNSIGNED_BYTE, t.rgba.data());
        t.usable = emscripten_glGetError() == GL_NO_ERROR;
        sendSampling(t);
    }

    void sendSampling(Texture& t) {
        if (t.id == 0) return;
        emscripten_glBindTexture(GL_TEXTURE_2D, t.id);
        const auto set = [](GLenum pname, unsigned value) {
            emscripten_glTexParameteri(GL_TEXTURE_2D, pname, static_cast<GLint>(value));
        };
        set(GL_TEXTURE_MIN_FILTER, t.minFilter);
        set(GL_TEXTURE_MAG_FILTER, t.magFilter);
        set(GL_TEXTURE_WRAP_S, t.wrapS);
        set(GL_TEXTURE_WRAP_T, t.wrapT);
    }

    GLuint program_ = 0;
    GLint textured_ = -1;
    bool held_ = false;
    int viewport_[2] = {-1, -1};
    GLint gpuLargest_ = 0;
    std::map<unsigned, Texture> textures_;
    std::vector<Step> frame_, last_;
    double frameStart_ = -1;
};

WebGl& webgl() {
    static WebGl w;
    return w;
}

} // namespace

gl11::Backend& gl11::platformBackend() {
    return webgl();
}

// For the page: the browser took the canvas's context away (webglcontextlost), or gave it back
// (webglcontextrestored); the page hears of both, and must prevent the loss's default action, or
// Chromium restores no context.
extern "C" EMSCRIPTEN_KEEPALIVE void gl11_contextLost() {
    webgl().lost();
}
extern "C" EMSCRIPTEN_KEEPALIVE void gl11_contextRestored() {
    webgl().restored();
}

// For the page: the canvas's drawing buffer has a new size (which clears it): the last frame
// drawn again to fill it.
extern "C" EMSCRIPTEN_KEEPALIVE void gl11_redraw() {
    webgl().redraw();
}

// For the page: 1 holds the frames back while it replays keys, 0 draws the last one.
extern "C" EMSCRIPTEN_KEEPALIVE void gl11_hold(int on) {
    webgl().hold(on != 0);
}
