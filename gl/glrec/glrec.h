// Recording GL layer: linked into tests in place of libGL, libGLU and GLUT, it implements every
// entry point of gl/entry_points.h. Every call is appended, with its arguments, to one list the
// test reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glrec {

// The kinds of call. Their numbers are part of the recorded frames' digests (tests/frames), so a
// kind keeps its place even where no entry point records it any more.
enum class Op {
    Begin,
    End,
    Normal,
    TexCoord,
    Vertex,
    Color,
    Material,
    Light,
    LightModel,
    Enable,
    Disable,
    BindTexture,
    GenTextures,
    TexImage2D,
    TexParameter,
    PixelStore,
    TexEnv,
    MatrixMode,
    PushMatrix,
    PopMatrix,
    LoadIdentity,
    Translate,
    Rotate,
    Scale,
    Perspective,
    LookAt,
    Clear,
    ClearColor,
    Flush,
    Swap,
    ShadeModel,
    Hint,
    Viewport,
    PolygonMode,
    LineWidth,
    GlutInit,
    GlutDisplayMode,
    GlutWindowSize,
    GlutWindowPosition,
    GlutCreateWindow,
    GlutDisplayFunc,
    GlutKeyboardFunc,
    GlutMainLoop,
    Other,
    GetInteger // after Other, so that the kinds recorded before it keep their numbers
};

struct Call {
    Op op;
    unsigned e[3] = {0, 0, 0};        // enums and integers in argument order
    double f[10] = {};                // floating arguments in argument order
    std::vector<unsigned char> bytes; // pixel data of TexImage2D
};

// The whole recorded stream since the last reset().
std::vector<Call>& calls();
void reset();

// One glBegin/glEnd block: its primitive type and the calls inside it.
struct Block {
    unsigned mode;
    std::vector<Call> inside;
    std::size_t vertices() const;
};
std::vector<Block> blocks();

// Number of recorded calls of one kind.
std::size_t count(Op op);
// Index of the first call of a kind at or after `from`, or -1.
long find(Op op, std::size_t from = 0);

// The recorded calls of one kind, in order.
std::vector<Call> only(Op op);
// Same operation with the same arguments.
bool same(const Call& a, const Call& b);
bool sameStream(const std::vector<Call>& a, const std::vector<Call>& b);

// The toolkit's side: the callbacks a program registered, called as glutMainLoop would call them
// (a paint request, a key press). glutMainLoop itself records its call and returns at once.
void paint();
void press(unsigned char key, int x = 0, int y = 0);
// The title given to glutCreateWindow, "" before it was called.
const std::string& windowTitle();

// What glGetIntegerv gives for GL_MAX_TEXTURE_SIZE, until the next reset() puts back
// kMaxTextureSize. Every glGetIntegerv is recorded with its name and the value it gave.
constexpr int kMaxTextureSize = 16384;
void setMaxTextureSize(int side);
// Removes the first recorded call if it is `op` with `e0` as its first argument; true when it was.
bool takeFirst(Op op, unsigned e0);

// A readable dump of the stream, for failure messages: a call a line, in words.
std::string dump(std::size_t maxCalls = 200);
// One call in words: its entry point, the names of its enums, its numbers in as few digits from
// six up as read back as the same number.
std::string describe(const Call& c);
const char* name(Op op);

} // namespace glrec
