// Recording GL layer implementation: the entry points of gl/entry_points.h, with the signatures of
// GL, GLU and GLUT.
#include "glrec.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glrec {

// The recorded stream, in the order the program made its calls. The queries below scan it from the
// front, and positions in it are what find returns and dump prints.
static std::vector<Call> g_calls;
// Set by glutDisplayFunc and run by paint. Like g_keyboard and g_title it outlives reset, so a
// program that registered its callbacks once can be painted again into an emptied stream.
static void (*g_display)() = nullptr;
static void (*g_keyboard)(unsigned char, int, int) = nullptr;
static std::string g_title;
// Starts at 1 because GL keeps texture name 0 for the default texture. It only counts up, so no
// name comes twice between two resets.
static GLuint g_nextName = 1;
// 4 is GL's own initial GL_UNPACK_ALIGNMENT, so a program that uploads without setting it gets the
// row padding it would get from a real context.
static GLint g_unpackAlign = 4;
static GLint g_maxTextureSize = kMaxTextureSize;

// The live stream, not a copy: a later GL call may move its elements, which invalidates pointers
// and iterators into it, and reset empties it under whoever holds the reference.
std::vector<Call>& calls() {
    return g_calls;
}

// Puts back the state that shapes later records: names start at 1 again, the alignment at 4, the
// size limit at its default. The callbacks and the window title stay.
void reset() {
    g_calls.clear();
    g_nextName = 1;
    g_unpackAlign = 4;
    g_maxTextureSize = kMaxTextureSize;
}

// What glGetIntegerv answers from now on. Call it after reset, which restores the default, and
// before the program asks. glTexImage2D does not compare its sizes with it.
void setMaxTextureSize(int side) {
    g_maxTextureSize = side;
}

// Removes the first call if it has this op and this e[0]; the other arguments are not compared. On
// false the stream is unchanged. On true every later call moves down one place, so indices from
// find must be looked up again.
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

// Copies the stream's Begin..End stretches, each with its mode from e[0]. Enable, Begin(GL_QUADS),
// Normal, Vertex, End, Flush gives one block holding Normal and Vertex: what lies outside a pair
// is dropped. A Begin inside an open block starts another block, and a block with no End runs to
// the end of the stream.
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

// The position itself is included in the search, so pass the last result plus one to go on to the
// next match. The result is signed to leave room for -1, which also answers a start past the end.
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

// Exact comparison, with no tolerance for rounding. All three e[] and ten f[] slots count, even
// those the op does not use, so an entry point that leaves something extra in a spare slot makes
// its calls differ. A NaN argument makes a call unequal even to itself.
bool same(const Call& a, const Call& b) {
    if (a.op != b.op || a.bytes != b.bytes) return false;
    for (int i = 0; i < 3; ++i)
        if (a.e[i] != b.e[i]) return false;
    for (int i = 0; i < 10; ++i)
        if (a.f[i] != b.f[i]) return false;
    return true;
}

bool sameStream(const std::vector<Call>& a, const std::vector<Call>& b) {
    // Checked first so that b[i] below stays in range; a stream that is merely the beginning of
    // the other is not the same.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

const char* name(Op op) {
    // Indexed by the op's numeric value, so the strings must stand in the order of Op's
    // enumerators. A new op needs its string at the same place, or the ones after it get the wrong
    // name.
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

namespace {

// The GL names of the enums the programs pass, for calls written in words.
#define KENDO_ENUM(n)                                                                              \
    { n, #n }
// Searched from the top by value. GL reuses small numbers (GL_TRIANGLES is 4, which may equally be
// a texture name or a count), so a value should be looked up here only where the argument is known
// to be an enum; Form's enumBits says where that is.
const struct {
    unsigned value;
    const char* name;
} kEnums[] = {
    KENDO_ENUM(GL_QUADS),
    KENDO_ENUM(GL_QUAD_STRIP),
    KENDO_ENUM(GL_TRIANGLES),
    KENDO_ENUM(GL_TRIANGLE_STRIP),
    KENDO_ENUM(GL_TRIANGLE_FAN),
    KENDO_ENUM(GL_POLYGON),
    KENDO_ENUM(GL_LINE_LOOP),
    KENDO_ENUM(GL_LINE_STRIP),
    KENDO_ENUM(GL_FRONT),
    KENDO_ENUM(GL_BACK),
    KENDO_ENUM(GL_FRONT_AND_BACK),
    KENDO_ENUM(GL_AMBIENT),
    KENDO_ENUM(GL_DIFFUSE),
    KENDO_ENUM(GL_SPECULAR),
    KENDO_ENUM(GL_EMISSION),
    KENDO_ENUM(GL_SHININESS),
    KENDO_ENUM(GL_AMBIENT_AND_DIFFUSE),
    KENDO_ENUM(GL_POSITION),
    KENDO_ENUM(GL_SPOT_DIRECTION),
    KENDO_ENUM(GL_LIGHT0),
    KENDO_ENUM(GL_LIGHT1),
    KENDO_ENUM(GL_LIGHT2),
    KENDO_ENUM(GL_LIGHT3),
    KENDO_ENUM(GL_LIGHT4),
    KENDO_ENUM(GL_LIGHT5),
    KENDO_ENUM(GL_LIGHT6),
    KENDO_ENUM(GL_LIGHT7),
    KENDO_ENUM(GL_LIGHTING),
    KENDO_ENUM(GL_DEPTH_TEST),
    KENDO_ENUM(GL_NORMALIZE),
    KENDO_ENUM(GL_CULL_FACE),
    KENDO_ENUM(GL_COLOR_MATERIAL),
    KENDO_ENUM(GL_TEXTURE_2D),
    KENDO_ENUM(GL_MODELVIEW),
    KENDO_ENUM(GL_PROJECTION),
    KENDO_ENUM(GL_SMOOTH),
    KENDO_ENUM(GL_FLAT),
    KENDO_ENUM(GL_PERSPECTIVE_CORRECTION_HINT),
    KENDO_ENUM(GL_NICEST),
    KENDO_ENUM(GL_FASTEST),
    KENDO_ENUM(GL_DONT_CARE),
    KENDO_ENUM(GL_TEXTURE_MIN_FILTER),
    KENDO_ENUM(GL_TEXTURE_MAG_FILTER),
    KENDO_ENUM(GL_TEXTURE_WRAP_S),
    KENDO_ENUM(GL_TEXTURE_WRAP_T),
    KENDO_ENUM(GL_UNPACK_ALIGNMENT),
    KENDO_ENUM(GL_RGB),
    KENDO_ENUM(GL_RGBA),
    KENDO_ENUM(GL_BGR),
    KENDO_ENUM(GL_BGRA),
    KENDO_ENUM(GL_LUMINANCE),
    KENDO_ENUM(GL_LUMINANCE_ALPHA),
    KENDO_ENUM(GL_UNSIGNED_BYTE),
    KENDO_ENUM(GL_MAX_TEXTURE_SIZE),
    KENDO_ENUM(GL_LINE),
    KENDO_ENUM(GL_FILL),
    KENDO_ENUM(GL_NEAREST),
    KENDO_ENUM(GL_LINEAR),
    KENDO_ENUM(GL_REPEAT),
    KENDO_ENUM(GL_CLAMP),
};
#undef KENDO_ENUM

// Null for a value not in the table; word then writes the plain number.
const char* enumName(unsigned e) {
    for (const auto& n : kEnums)
        if (n.value == e) return n.name;
    return nullptr;
}

// How a kind of call is written: its entry point, how many of e[] it takes and which of them are
// enums (a bit each), and how many of f[].
struct Form {
    const char* entry;
    // Bit i of enumBits stands for e[i]: 1 marks the first argument as an enum, 3 the first two, 0
    // none. Arguments are written with the e[] ones first, then the floats.
    int enums, enumBits, floats;
};

Form form(const Call& c) {
    // Read for every op, but it means a parameter name only for Material and Light, the two cases
    // that use it.
    const unsigned pname = c.e[1];
    // These four names take four values. The counts here must agree with those glLightfv copies,
    // or the text would leave out recorded values or show slots that were not filled.
    const bool four =
        pname == GL_POSITION || pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR;
    switch (c.op) {
    case Op::Begin:
        return {"glBegin", 1, 1, 0};
    case Op::End:
        return {"glEnd", 0, 0, 0};
    case Op::Normal:
        return {"glNormal3f", 0, 0, 3};
    case Op::TexCoord:
        return {"glTexCoord2f", 0, 0, 2};
    case Op::Vertex:
        return {"glVertex3f", 0, 0, 3};
    case Op::Material:
        return {"glMaterialfv", 2, 3, pname == GL_SHININESS ? 1 : 4};
    case Op::Light:
        return {"glLightfv", 2, 3, pname == GL_SPOT_DIRECTION ? 3 : four ? 4 : 1};
    case Op::Enable:
        return {"glEnable", 1, 1, 0};
    case Op::Disable:
        return {"glDisable", 1, 1, 0};
    case Op::BindTexture:
        // The target is written as a GL name, the texture as a number: with 3 for the bits,
        // texture 4 would read GL_TRIANGLES.
        return {"glBindTexture", 2, 1, 0};
    case Op::GenTextures:
        return {"glGenTextures", 2, 0, 0};
    case Op::TexParameter:
        return {"glTexParameterf", 2, 3, 1};
    case Op::PixelStore:
        return {"glPixelStorei", 2, 1, 0};
    case Op::MatrixMode:
        return {"glMatrixMode", 1, 1, 0};
    case Op::PushMatrix:
        return {"glPushMatrix", 0, 0, 0};
    case Op::PopMatrix:
        return {"glPopMatrix", 0, 0, 0};
    case Op::LoadIdentity:
        return {"glLoadIdentity", 0, 0, 0};
    case Op::Translate:
        return {"glTranslatef", 0, 0, 3};
    case Op::Rotate:
        return {"glRotatef", 0, 0, 4};
    case Op::Perspective:
        return {"gluPerspective", 0, 0, 4};
    case Op::LookAt:
        return {"gluLookAt", 0, 0, 9};
    case Op::Clear:
        return {"glClear", 1, 0, 0};
    case Op::Flush:
        return {"glFlush", 0, 0, 0};
    case Op::Swap:
        return {"glutSwapBuffers", 0, 0, 0};
    case Op::ShadeModel:
        return {"glShadeModel", 1, 1, 0};
    case Op::Hint:
        return {"glHint", 2, 3, 0};
    case Op::GlutInit:
        return {"glutInit", 1, 0, 0};
    case Op::GlutDisplayMode:
        return {"glutInitDisplayMode", 1, 0, 0}; // GLUT's bits, written as a number
    case Op::GlutWindowSize:
        return {"glutInitWindowSize", 2, 0, 0};
    case Op::GlutWindowPosition:
        return {"glutInitWindowPosition", 2, 0, 0};
    case Op::GlutCreateWindow:
        return {"glutCreateWindow", 0, 0, 0};
    case Op::GlutDisplayFunc:
        return {"glutDisplayFunc", 0, 0, 0};
    case Op::GlutKeyboardFunc:
        return {"glutKeyboardFunc", 0, 0, 0};
    case Op::GlutMainLoop:
        return {"glutMainLoop", 0, 0, 0};
    case Op::GetInteger:
        return {"glGetIntegerv", 2, 1, 0};
    // An op without a form of its own is written under its Op name with all three e[] and all ten
    // f[] as plain numbers, so its numeric arguments still show.
    default:
        return {name(c.op), 3, 0, 10};
    }
}

std::string word(unsigned e) {
    const char* n = enumName(e);
    return n ? n : std::to_string(e);
}

// The shortest text from six digits up that reads back as the same number: as the same float
// where the argument is one (nearly all are), so that two calls written alike are alike.
std::string number(double v) {
    // True when v survives a trip through float. The float 0.1f, held as 0.10000000149..., then
    // comes out as 0.1, because those digits read back as the same float; the float nearest one
    // third needs eight digits, 0.33333334.
    const bool single = static_cast<double>(static_cast<float>(v)) == v;
    char buf[32];
    // Seventeen digits bring back any finite double, so the loop ends with a faithful text at the
    // latest there. A NaN matches nothing and simply leaves the last pass's text.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        const double back = std::strtod(buf, nullptr);
        if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
    }
    return buf;
}

} // namespace

// Arguments kept in other places than their order, and what the entry point gave back, are
// written where the call has them: glGenTextures(count, -> first name), glGetIntegerv(name, ->
// value), glutInit(-> argc), glTexImage2D with its pixels' count and digest left to the caller.
std::string describe(const Call& c) {
    char buf[160];
    switch (c.op) {
    case Op::TexImage2D:
        // Puts the arguments back in GL's order from the slots glTexImage2D filled: width and
        // height sit in f[0] and f[1], level in f[2], border in f[3], type in f[4]. A 64 by 64
        // GL_RGB image of bytes shows 12288 bytes, the padding not counted.
        std::snprintf(buf, sizeof buf, "glTexImage2D(%s, %g, %s, %g, %g, %g, %s, %s, %zu bytes)",
                      word(c.e[0]).c_str(), c.f[2], word(c.e[1]).c_str(), c.f[0], c.f[1], c.f[3],
                      word(c.e[2]).c_str(), word(static_cast<unsigned>(c.f[4])).c_str(),
                      c.bytes.size());
        return buf + std::string(" with the unpack alignment ") + std::to_string(int(c.f[5]));
    case Op::TexParameter:
        // The value travels as a float but is an enum for the filters and wraps. Numbers of that
        // size are exact in a float, so 9729.0 casts back to 9729 and is written GL_LINEAR.
        return "glTexParameterf(" + word(c.e[0]) + ", " + word(c.e[1]) + ", " +
               word(static_cast<unsigned>(c.f[0])) + ")";
    case Op::GenTextures:
        return "glGenTextures(" + std::to_string(c.e[0]) + ") -> " + std::to_string(c.e[1]);
    case Op::GetInteger:
        return "glGetIntegerv(" + word(c.e[0]) + ") -> " + std::to_string(c.e[1]);
    case Op::GlutInit:
        return "glutInit(argc " + std::to_string(c.e[0]) + ")";
    case Op::GlutCreateWindow:
        return "glutCreateWindow(\"" + std::string(c.bytes.begin(), c.bytes.end()) + "\")";
    case Op::Clear: {
        std::string bits;
        for (unsigned bit : {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT})
            if (c.e[0] & bit)
                bits += (bits.empty() ? "" : " | ") + std::string(bit == GL_COLOR_BUFFER_BIT
                                                                      ? "GL_COLOR_BUFFER_BIT"
                                                                      : "GL_DEPTH_BUFFER_BIT");
        // Bits other than the two named ones are written together as one number: colour with bit
        // 1024 gives GL_COLOR_BUFFER_BIT | 1024. An empty mask gives glClear(0), not empty
        // brackets.
        const unsigned rest = c.e[0] & ~unsigned(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (rest || bits.empty()) bits += (bits.empty() ? "" : " | ") + std::to_string(rest);
        return "glClear(" + bits + ")";
    }
    default:
        break;
    }
    const Form f = form(c);
    std::string s = f.entry;
    s += '(';
    // Shared by both loops: empty before the first argument, a comma after it, whichever loop
    // wrote it. So glVertex3f starts without a comma, and glLightfv's floats are parted from its
    // enums.
    const char* sep = "";
    for (int i = 0; i < f.enums; ++i, sep = ", ")
        s += sep + ((f.enumBits >> i & 1) ? word(c.e[i]) : std::to_string(c.e[i]));
    for (int i = 0; i < f.floats; ++i, sep = ", ")
        s += sep + number(c.f[i]);
    return s + ')';
}

// Stands in for the toolkit asking for a redraw: what the callback draws is appended to the
// stream, so reset first to look at one frame alone. Without a callback nothing happens.
void paint() {
    if (g_display) g_display();
}

// Hands a key straight to the keyboard callback, whose GL calls are appended like any others. It
// does not paint afterwards.
void press(unsigned char key, int x, int y) {
    if (g_keyboard) g_keyboard(key, x, y);
}

const std::string& windowTitle() {
    return g_title;
}

std::string dump(std::size_t maxCalls) {
    std::string s;
    // Holds just the index. The call's text is joined on outside it, so a long window title is not
    // cut.
    char buf[256];
    for (std::size_t i = 0; i < g_calls.size() && i < maxCalls; ++i) {
        std::snprintf(buf, sizeof buf, "%4zu ", i);
        s += buf + describe(g_calls[i]) + "\n";
    }
    return s;
}

// The reference is good until the next add, which may move the whole vector. Callers fill their
// slots at once and must not record another call in between.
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

// The list goes into f[0] onwards with no check on its length, so it must not exceed the ten slots
// same compares. gluLookAt's nine are the longest passed here.
static void addF(Op op, std::initializer_list<double> v, unsigned e0 = 0, unsigned e1 = 0) {
    Call& k = add(op);
    k.e[0] = e0;
    k.e[1] = e1;
    int i = 0;
    for (double x : v)
        k.f[i++] = x;
}

// Counts components, which equals bytes only for GL_UNSIGNED_BYTE; glTexImage2D checks for that
// type before it asks. One-component formats such as GL_LUMINANCE fall to the default.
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
    // GL_SHININESS points at a single float, and reading four would run past it. The values are
    // copied now because the caller may reuse its array as soon as the call returns.
    int n = (pname == GL_SHININESS) ? 1 : 4;
    Call& k = add(Op::Material);
    k.e[0] = face;
    k.e[1] = pname;
    for (int i = 0; i < n; ++i)
        k.f[i] = p[i];
}
void glLightfv(GLenum light, GLenum pname, const GLfloat* p) {
    // Three for a direction, four for a position or a colour, one for the rest, such as an
    // attenuation: no more is read than GL itself would read. Keep it in step with form.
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
// Names are consecutive, so the count and the first one recorded describe the whole batch. After a
// reset, asking for 3 gives 1, 2, 3 and records 3 and 1; the next call starts at 4. A count of 0
// writes no name and records 0 as the first.
void glGenTextures(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i)
        names[i] = g_nextName++;
    addE(Op::GenTextures, static_cast<unsigned>(n), n > 0 ? names[0] : 0);
}
void glPixelStorei(GLenum pname, GLint v) {
    // Remembered because it decides how the uploads that follow step through memory; other
    // parameters are recorded and have no effect.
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
    // Stored with the image because a later glPixelStorei may change it. Two uploads of equal
    // pixels under different alignments therefore do not compare the same.
    k.f[5] = g_unpackAlign;
    // GL allows null data, which reserves a texture without filling it. Then, or for another type
    // or an empty size, the call is still recorded but no memory is read and its bytes stay empty.
    if (data && w > 0 && h > 0 && type == GL_UNSIGNED_BYTE) {
        std::size_t row = static_cast<std::size_t>(w) * bytesPerPixel(format);
        std::size_t a = static_cast<std::size_t>(g_unpackAlign);
        // Rounds a row up to the alignment, which must not be 0. Five GL_RGB pixels make 15 bytes:
        // at alignment 4, (15 + 3) / 4 * 4 = 16, one byte of padding; at alignment 1 the stride is
        // 15.
        std::size_t stride = (row + a - 1) / a * a;
        const unsigned char* p = static_cast<const unsigned char*>(data);
        k.bytes.reserve(row * static_cast<std::size_t>(h));
        // Steps by the stride but copies just the pixels. Two such rows at alignment 4 reach 16 +
        // 15 = 31 bytes into the data and keep 30; the last row's padding is not touched, since
        // the caller's buffer need not have it.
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
    // The answer goes into e[1], so the stream shows which limit the program was told even if
    // setMaxTextureSize changes it later.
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
    // Takes the count as it stands, with a null pointer recorded as 0. Neither argc nor argv is
    // altered, so the program still sees its full command line.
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
    // Kept apart from the stream so that windowTitle still answers after reset; the call carries
    // its own copy in bytes. The title must be a terminated string, not null.
    g_title = title;
    Call& k = add(Op::GlutCreateWindow);
    k.bytes.assign(title, title + std::strlen(title));
    return 1;
}
void glutDisplayFunc(void (*f)()) {
    // Stored, not run: paint calls it later. A second registration replaces the first, and null
    // makes paint do nothing. The stream records that a callback was set, not which one.
    g_display = f;
    add(Op::GlutDisplayFunc);
}
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) {
    g_keyboard = f;
    add(Op::GlutKeyboardFunc);
}
// Returns at once, unlike GLUT's loop, so control comes back to the caller, which can then drive
// the program through paint and press.
void glutMainLoop() {
    add(Op::GlutMainLoop);
}

} // extern "C"
