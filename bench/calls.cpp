// Reading the call list back, and its replay.
#include "calls.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

using glrec::Op;

namespace callfile {

// Reads a recorded frame back into memory and issues it again through GL. loadCalls checks the
// magic line and turns each record into a FrameCall; replay then walks the list in order and hands
// the stored arguments to the matching entry point. The switch below guards both ends, since
// saveCalls and loadCalls throw on a kind it does not list. A kind added here needs a case in
// replay too, because replay's default passes over it without a word.
bool replayable(Op op) {
    switch (op) {
    case Op::Begin:
    case Op::End:
    case Op::Normal:
    case Op::TexCoord:
    case Op::Vertex:
    case Op::Material:
    case Op::Light:
    case Op::Enable:
    case Op::Disable:
    case Op::BindTexture:
    case Op::MatrixMode:
    case Op::PushMatrix:
    case Op::PopMatrix:
    case Op::LoadIdentity:
    case Op::Translate:
    case Op::Rotate:
    case Op::Perspective:
    case Op::LookAt:
    case Op::Clear:
    case Op::Flush:
    case Op::Swap:
        return true;
    default:
        return false;
    }
}

} // namespace callfile

std::vector<FrameCall> loadCalls(const std::string& path, const NameMap& names) {
    using namespace callfile;
    // The deleter closes the file on every way out, the throws below included; unique_ptr does not
    // call it for a null pointer.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) throw std::runtime_error("cannot open " + path);
    char magic[sizeof kMagic];
    if (std::fread(magic, 1, sizeof magic, f.get()) != sizeof magic ||
        !std::equal(magic, magic + sizeof magic, kMagic))
        throw std::runtime_error(path + " is not a recorded frame");
    std::vector<FrameCall> out;
    // Records are raw memory images of Stored, so reader and writer must agree on its layout and
    // byte order.
    for (Stored s; std::fread(&s, sizeof s, 1, f.get()) == 1;) {
        FrameCall c{static_cast<Op>(s.op), {s.e[0], s.e[1], s.e[2]}, {}, {}};
        if (!replayable(c.op)) throw std::runtime_error(path + " holds an unknown call");
        // Both views are filled for every call and replay picks by kind: Rotate takes v[0] to
        // v[3], LookAt takes d[0] to d[8] without rounding to float.
        for (int i = 0; i < 4; ++i)
            c.v[i] = static_cast<float>(s.f[i]);
        for (int i = 0; i < 9; ++i)
            c.d[i] = s.f[i];
        // For a bind, e[0] is the target and e[1] the texture name. A name missing from the map
        // stays as recorded, so with the default empty map the stream comes back unchanged.
        if (c.op == Op::BindTexture)
            for (const auto& n : names)
                if (c.e[1] == n.first) c.e[1] = n.second;
        out.push_back(c);
    }
    return out;
}

void replay(const std::vector<FrameCall>& calls) {
    for (const FrameCall& c : calls) {
        switch (c.op) {
        case Op::Begin:
            glBegin(c.e[0]);
            break;
        case Op::End:
            glEnd();
            break;
        case Op::Normal:
            glNormal3f(c.v[0], c.v[1], c.v[2]);
            break;
        case Op::TexCoord:
            glTexCoord2f(c.v[0], c.v[1]);
            break;
        case Op::Vertex:
            glVertex3f(c.v[0], c.v[1], c.v[2]);
            break;
        case Op::Material:
            // GL reads up to four floats through this pointer, depending on the parameter, and v
            // has room for all four.
            glMaterialfv(c.e[0], c.e[1], c.v);
            break;
        case Op::Light:
            glLightfv(c.e[0], c.e[1], c.v);
            break;
        case Op::Enable:
            glEnable(c.e[0]);
            break;
        case Op::Disable:
            glDisable(c.e[0]);
            break;
        case Op::BindTexture:
            glBindTexture(c.e[0], c.e[1]);
            break;
        case Op::MatrixMode:
            glMatrixMode(c.e[0]);
            break;
        case Op::PushMatrix:
            glPushMatrix();
            break;
        case Op::PopMatrix:
            glPopMatrix();
            break;
        case Op::LoadIdentity:
            glLoadIdentity();
            break;
        case Op::Translate:
            glTranslatef(c.v[0], c.v[1], c.v[2]);
            break;
        case Op::Rotate:
            glRotatef(c.v[0], c.v[1], c.v[2], c.v[3]);
            break;
        case Op::Perspective:
            gluPerspective(c.d[0], c.d[1], c.d[2], c.d[3]);
            break;
        case Op::LookAt:
            gluLookAt(c.d[0], c.d[1], c.d[2], c.d[3], c.d[4], c.d[5], c.d[6], c.d[7], c.d[8]);
            break;
        case Op::Clear:
            glClear(c.e[0]);
            break;
        case Op::Flush:
            glFlush();
            break;
        case Op::Swap:
            glutSwapBuffers();
            break;
        default:
            break; // refused by loadCalls
        }
    }
}
