// Recording GL layer implementation: the entry points of gl/entry_points.h, with the signatures of
// GL, GLU and GLUT.
#include "glrec.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace glrec {

static std::vector<Call> g_calls;
static void (*g_display)() = nullptr;
static void (*g_keyboard)(unsigned char, int, int) = nullptr;
static std::string g_title;
static GLuint g_nextName = 1;
static GLint g_unpackAlign = 4;
static GLint g_maxTextureSize = kMaxTextureSize;

std::vector<Call>& calls() {
    return g_calls;
}

void reset() {
    g_calls.clear();
    g_nextName = 1;
    g_unpackAlign = 4;
    g_maxTextureSize = kMaxTextureSize;
}

void setMaxTextureSize(int side) {
    g_maxTextureSize = side;
}

bool takeFirst(Op op, unsigned e0) {
    if (g_calls.empty() || g_calls.front().op != op || g_calls.front().e[0] != e0) return false;
    g_calls.erase(g_calls.begin());
    return true;
}

std::size_t Block::vertices() const {
    std::size_t n = 0;
    for (const Call& c : inside)
        if (c.op == Op::Vertex) ++n;
    return n;
}

std::vector<Block> blocks() {
    std::vector<Block> out;
    bool open = false;
    for (const Call& c : g_calls) {
        if (c.op == Op::Begin) {
            out.push_back(Block{c.e[0], {}});
            open = true;
        } else if (c.op == Op::End) {
            open = false;
        } else if (open) {
            out.back().inside.push_back(c);
        }
    }
    return out;
}

std::size_t count(Op op) {
    std::size_t n = 0;
    for (const Call& c : g_calls)
        if (c.op == op) ++n;
    return n;
}

long find(Op op, std::size_t from) {
    for (std::size_t i = from; i < g_calls.size(); ++i)
        if (g_calls[i].op == op) return static_cast<long>(i);
    return -1;
}

std::vector<Call> only(Op op) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.op == op) out.push_back(c);
    return out;
}

bool same(const Call& a, const Call& b) {
    if (a.op != b.op || a.bytes != b.bytes) return false;
    for (int i = 0; i < 3; ++i)
        if (a.e[i] != b.e[i]) return false;
    for (int i = 0; i < 10; ++i)
        if (a.f[i] != b.f[i]) return false;
    return true;
}

bool sameStream(const std::vector<Call>& a, const std::vector<Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

const char* name(Op op) {
    static const char* names[] = {"Begin",
                                  "End",
                                  "Normal",
                                  "TexCoord",
                                  "Vertex",
                                  "Color",
                                  "Material",
                                  "Light",
                                  "LightModel",
                                  "Enable",
                                  "Disable",
                                  "BindTexture",
                                  "GenTextures",
                                  "TexImage2D",
                                  "TexParameter",
                                  "PixelStore",
                                  "TexEnv",
                                  "MatrixMode",
                                  "PushMatrix",
                                  "PopMatrix",
                                  "LoadIdentity",
                                  "Translate",
                                  "Rotate",
                                  "Scale",
                                  "Perspective",
                                  "LookAt",
                                  "Clear",
                                  "ClearColor",
                                  "Flush",
                                  "Swap",
                                  "ShadeModel",
                                  "Hint",
                                  "Viewport",
                                  "PolygonMode",
                                  "LineWidth",
                                  "GlutInit",
                                  "GlutDisplayMode",
                                  "GlutWindowSize",
                                  "GlutWindowPosition",
                                  "GlutCreateWindow",
                                  "GlutDisplayFunc",
                                  "GlutKeyboardFunc",
                                  "GlutMainLoop",
                                  "Other",
                                  "GetInteger"};
    return names[static_cast<int>(op)];
}

void paint() {
    if (g_display) g_display();
}

void press(unsigned char key, int x, int y) {
    if (g_keyboard) g_keyboard(key, x, y);
}

const std::string& windowTitle() {
    return g_title;
}

std::string dump(std::size_t maxCalls) {
    std::string s;
    char buf[256];
    for (std::size_t i = 0; i < g_calls.size() && i < maxCalls; ++i) {
        const Call& c = g_calls[i];
        std::snprintf(buf, sizeof buf, "%4zu %-12s e=%u,%u,%u f=%.5g,%.5g,%.5g,%.5g\n", i,
                      name(c.op), c.e[0], c.e[1], c.e[2], c.f[0], c.f[1], c.f[2], c.f[3]);
        s += buf;
    }
    return s;
}

static Call& add(Op op) {
    Call& k = g_calls.emplace_back();
    k.op = op;
    return k;
}

static void addE(Op op, unsigned a, unsigned b = 0, unsigned c = 0) {
    Call& k = add(op);
    k.e[0] = a;
    k.e[1] = b;
    k.e[2] = c;
}

static void addF(Op op, std::initializer_list<double> v, unsigned e0 = 0, unsigned e1 = 0) {
    Call& k = add(op);
    k.e[0] = e0;
    k.e[1] = e1;
    int i = 0;
    for (double x : v)
        k.f[i++] = x;
}

static int bytesPerPixel(GLenum format) {
    switch (format) {
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

} // namespace glrec

using namespace glrec;

extern "C" {

void glBegin(GLenum mode) {
    addE(Op::Begin, mode);
}
void glEnd() {
    add(Op::End);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    addF(Op::Normal, {x, y, z});
}
void glTexCoord2f(GLfloat s, GLfloat t) {
    addF(Op::TexCoord, {s, t});
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    addF(Op::Vertex, {x, y, z});
}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* p) {
    int n = (pname == GL_SHININESS) ? 1 : 4;
    Call& k = add(Op::Material);
    k.e[0] = face;
    k.e[1] = pname;
    for (int i = 0; i < n; ++i)
        k.f[i] = p[i];
}
void glLightfv(GLenum light, GLenum pname, const GLfloat* p) {
    int n = (pname == GL_SPOT_DIRECTION) ? 3
            : (pname == GL_POSITION || pname == GL_AMBIENT || pname == GL_DIFFUSE ||
               pname == GL_SPECULAR)
                ? 4
                : 1;
    Call& k = add(Op::Light);
    k.e[0] = light;
    k.e[1] = pname;
    for (int i = 0; i < n; ++i)
        k.f[i] = p[i];
}
void glEnable(GLenum cap) {
    addE(Op::Enable, cap);
}
void glDisable(GLenum cap) {
    addE(Op::Disable, cap);
}
void glBindTexture(GLenum target, GLuint tex) {
    addE(Op::BindTexture, target, tex);
}
void glGenTextures(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i)
        names[i] = g_nextName++;
    addE(Op::GenTextures, static_cast<unsigned>(n), n > 0 ? names[0] : 0);
}
void glPixelStorei(GLenum pname, GLint v) {
    if (pname == GL_UNPACK_ALIGNMENT) g_unpackAlign = v;
    addE(Op::PixelStore, pname, static_cast<unsigned>(v));
}
// Reads exactly the bytes a real upload reads under the current unpack alignment, so a buffer
// too short for that alignment shows up under AddressSanitizer.
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const void* data) {
    Call& k = add(Op::TexImage2D);
    k.e[0] = target;
    k.e[1] = static_cast<unsigned>(internal);
    k.e[2] = format;
    k.f[0] = w;
    k.f[1] = h;
    k.f[2] = level;
    k.f[3] = border;
    k.f[4] = type;
    k.f[5] = g_unpackAlign;
    if (data && w > 0 && h > 0 && type == GL_UNSIGNED_BYTE) {
        std::size_t row = static_cast<std::size_t>(w) * bytesPerPixel(format);
        std::size_t a = static_cast<std::size_t>(g_unpackAlign);
        std::size_t stride = (row + a - 1) / a * a;
        const unsigned char* p = static_cast<const unsigned char*>(data);
        k.bytes.reserve(row * static_cast<std::size_t>(h));
        for (GLsizei y = 0; y < h; ++y)
            k.bytes.insert(k.bytes.end(), p + y * stride, p + y * stride + row);
    }
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat v) {
    addF(Op::TexParameter, {v}, target, pname);
}
void glMatrixMode(GLenum m) {
    addE(Op::MatrixMode, m);
}
void glPushMatrix() {
    add(Op::PushMatrix);
}
void glPopMatrix() {
    add(Op::PopMatrix);
}
void glLoadIdentity() {
    add(Op::LoadIdentity);
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    addF(Op::Translate, {x, y, z});
}
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    addF(Op::Rotate, {a, x, y, z});
}
void glClear(GLbitfield mask) {
    addE(Op::Clear, mask);
}
void glFlush() {
    add(Op::Flush);
}
void glShadeModel(GLenum m) {
    addE(Op::ShadeModel, m);
}
void glHint(GLenum target, GLenum mode) {
    addE(Op::Hint, target, mode);
}
// Only GL_MAX_TEXTURE_SIZE is answered; any other name leaves the value alone and records 0.
void glGetIntegerv(GLenum pname, GLint* params) {
    const bool known = pname == GL_MAX_TEXTURE_SIZE;
    if (known) *params = g_maxTextureSize;
    addE(Op::GetInteger, pname, known ? static_cast<unsigned>(g_maxTextureSize) : 0u);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zn, GLdouble zf) {
    addF(Op::Perspective, {fovy, aspect, zn, zf});
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
               GLdouble ux, GLdouble uy, GLdouble uz) {
    addF(Op::LookAt, {ex, ey, ez, cx, cy, cz, ux, uy, uz});
}

void glutSwapBuffers() {
    add(Op::Swap);
}
// The toolkit's error handler is never called here, and nothing is drawn by setting it.
void glutInitErrorFunc(void (*)(const char*, va_list)) {}
void glutInit(int* argc, char** argv) {
    addE(Op::GlutInit, argc ? static_cast<unsigned>(*argc) : 0u);
    (void)argv;
}
void glutInitDisplayMode(unsigned int mode) {
    addE(Op::GlutDisplayMode, mode);
}
void glutInitWindowSize(int w, int h) {
    addE(Op::GlutWindowSize, static_cast<unsigned>(w), static_cast<unsigned>(h));
}
void glutInitWindowPosition(int x, int y) {
    addE(Op::GlutWindowPosition, static_cast<unsigned>(x), static_cast<unsigned>(y));
}
int glutCreateWindow(const char* title) {
    g_title = title;
    Call& k = add(Op::GlutCreateWindow);
    k.bytes.assign(title, title + std::strlen(title));
    return 1;
}
void glutDisplayFunc(void (*f)()) {
    g_display = f;
    add(Op::GlutDisplayFunc);
}
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) {
    g_keyboard = f;
    add(Op::GlutKeyboardFunc);
}
void glutMainLoop() {
    add(Op::GlutMainLoop);
}

} // extern "C"
