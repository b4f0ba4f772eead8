// Recording what the program draws, frame by frame, for the glTF tests (recorder.h).
#include "recorder.h"

#include "glrec.h"
#include "key_script.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Indexed row then column and applied to column vectors, so a translation sits in m[0][3], m[1][3]
// and m[2][3]. A new M4 is the identity.
struct M4 {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

M4 operator*(const M4& a, const M4& b) {
    M4 c;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Cleared first because c starts as the identity, whose ones would otherwise be added
            // to the sums on the diagonal.
            c.m[i][j] = 0;
            for (int k = 0; k < 4; ++k)
                c.m[i][j] += a.m[i][k] * b.m[k][j];
        }
    return c;
}

// glRotate's matrix: angle in degrees about the axis (x, y, z), made unit.
M4 rotation(double deg, double x, double y, double z) {
    // The axis needs a length above zero, since x, y and z are divided by it.
    const double l = std::sqrt(x * x + y * y + z * z);
    x /= l, y /= l, z /= l;
    const double a = deg * M_PI / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    M4 r;
    // Worked case: 90 degrees about (0, 0, 1) gives c = 0, s = 1, t = 1 and the rows (0, -1, 0),
    // (1, 0, 0), (0, 0, 1), which turn +x into +y.
    const double v[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = v[i][j];
    return r;
}

// The GL state the tests need, kept across frames from the start-up on.
struct Tracker {
    // While another matrix mode is set, the matrix calls are ignored, so projection set-up cannot
    // disturb the modelview stack.
    bool modelview = true;
    // Must never become empty, since back() is read without a check: each pop has to match an
    // earlier push.
    std::vector<M4> stack = {M4{}};
    // These and the colours below start at OpenGL's own initial values, so a block drawn before
    // any call sets them is still recorded correctly.
    float normal[3] = {0, 0, 1}, st[2] = {0, 0};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1},
          specular[4] = {0, 0, 0, 1};
    unsigned bound = 0;
    bool texturing = false;
    // Images and texels grow over the whole recording; each image entry holds the offset of its
    // first byte in texels.
    std::vector<Json> images;
    std::vector<unsigned char> texels;
    Json textureFilters = Json::object();
    int lightModelCalls = 0;

    // Not cleared between frames, so a block's "first" counts vertices from the start of the
    // recording.
    std::vector<float> vertices; // eight floats each
    Json blocks = Json::array(), lights = Json::object(), camera;

    void apply(const M4& t) {
        // Multiplied on the right, as OpenGL does: the transform issued last acts first on a
        // vertex.
        if (modelview) stack.back() = stack.back() * t;
    }
    void vertex(const double* f) {
        const auto& m = stack.back().m;
        for (int i = 0; i < 3; ++i)
            vertices.push_back(
                static_cast<float>(m[i][0] * f[0] + m[i][1] * f[1] + m[i][2] * f[2] + m[i][3]));
        // The upper 3x3 part serves for normals as it stands, because the stack is built only from
        // translations and rotations; the translation column is left out.
        for (int i = 0; i < 3; ++i)
            vertices.push_back(static_cast<float>(m[i][0] * normal[0] + m[i][1] * normal[1] +
                                                  m[i][2] * normal[2]));
        vertices.insert(vertices.end(), {st[0], st[1]});
    }
    Json material() const {
        return {{"diffuse", diffuse}, {"ambient", ambient}, {"specular", specular}};
    }

    void run(const glrec::Call& c) {
        using glrec::Op;
        switch (c.op) {
        case Op::Begin:
            // Positions count vertices, not floats: with 32 floats stored, "first" is 4. Texture 0
            // means the block is drawn without texturing, even if a texture is bound.
            blocks.push_back({{"mode", c.e[0]},
                              {"first", vertices.size() / 8},
                              {"count", 0},
                              {"texture", texturing ? bound : 0u}});
            break;
        case Op::End:
            // If the block began at vertex 4 and 64 floats are now stored, the count is 64 / 8 - 4
            // = 4.
            blocks.back()["count"] =
                vertices.size() / 8 - blocks.back()["first"].get<std::size_t>();
            break;
        case Op::Normal:
            for (int i = 0; i < 3; ++i)
                normal[i] = static_cast<float>(c.f[i]);
            break;
        case Op::TexCoord:
            st[0] = static_cast<float>(c.f[0]), st[1] = static_cast<float>(c.f[1]);
            break;
        case Op::Vertex:
            // Taken at the first vertex rather than at Begin, because the material may still
            // change between the two. The count stays 0 until End, so the check for "material" is
            // what keeps later vertices from replacing it.
            if (blocks.back()["count"] == 0 && !blocks.back().contains("material"))
                blocks.back()["material"] = material();
            vertex(c.f);
            break;
        case Op::Material: {
            // Parameters other than these three give a null pointer and leave the tracked colours
            // alone.
            float* to = c.e[1] == GL_DIFFUSE    ? diffuse
                        : c.e[1] == GL_AMBIENT  ? ambient
                        : c.e[1] == GL_SPECULAR ? specular
                                                : nullptr;
            if (to && c.e[0] == GL_FRONT)
                for (int i = 0; i < 4; ++i)
                    to[i] = static_cast<float>(c.f[i]);
            break;
        }
        case Op::Light: {
            // Keyed by the light's number, "0" for GL_LIGHT0. The entry is created on first use,
            // here or by Enable and Disable below, and both fill the same one.
            Json& l = lights[std::to_string(c.e[0] - GL_LIGHT0)];
            const char* what = c.e[1] == GL_POSITION   ? "position"
                               : c.e[1] == GL_DIFFUSE  ? "diffuse"
                               : c.e[1] == GL_AMBIENT  ? "ambient"
                               : c.e[1] == GL_SPECULAR ? "specular"
                                                       : "other";
            std::vector<double> v(c.f, c.f + 4);
            // OpenGL transforms a light's position by the modelview in force at the call, so it is
            // done now and not when the frame ends. With the camera kept off the stack the result
            // is in world coordinates; a fourth component of 0 drops the translation, leaving a
            // direction that is only rotated.
            if (c.e[1] == GL_POSITION) {
                const auto& m = stack.back().m;
                std::vector<double> w(4);
                for (int i = 0; i < 4; ++i)
                    w[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
                v = w;
            }
            l[what] = v;
            break;
        }
        case Op::LightModel:
            ++lightModelCalls;
            break;
        case Op::Enable:
        case Op::Disable:
            if (c.e[0] == GL_TEXTURE_2D) texturing = c.op == Op::Enable;
            if (c.e[0] >= GL_LIGHT0 && c.e[0] < GL_LIGHT0 + 8)
                lights[std::to_string(c.e[0] - GL_LIGHT0)]["enabled"] = c.op == Op::Enable;
            break;
        case Op::BindTexture:
            bound = c.e[1];
            break;
        case Op::TexImage2D:
            // The offset is read before the texels are appended: after a first image of 12 bytes,
            // the second has offset 12.
            images.push_back({{"name", bound},
                              {"width", c.f[0]},
                              {"height", c.f[1]},
                              {"format", c.e[2] == GL_RGB ? "rgb" : "rgba"},
                              {"offset", texels.size()},
                              {"bytes", c.bytes.size()}});
            texels.insert(texels.end(), c.bytes.begin(), c.bytes.end());
            break;
        case Op::TexParameter:
            // Grouped by texture name, then by the parameter's number in decimal; a repeated
            // setting replaces the earlier one.
            textureFilters[std::to_string(bound)][std::to_string(c.e[1])] = c.f[0];
            break;
        case Op::MatrixMode:
            modelview = c.e[0] == GL_MODELVIEW;
            break;
        case Op::PushMatrix:
            if (modelview) stack.push_back(stack.back());
            break;
        case Op::PopMatrix:
            if (modelview) stack.pop_back();
            break;
        case Op::LoadIdentity:
            if (modelview) stack.back() = M4{};
            break;
        case Op::Translate: {
            M4 t;
            t.m[0][3] = c.f[0], t.m[1][3] = c.f[1], t.m[2][3] = c.f[2];
            apply(t);
            break;
        }
        case Op::Rotate:
            apply(rotation(c.f[0], c.f[1], c.f[2], c.f[3]));
            break;
        case Op::LookAt: // the camera, taken out: what follows is in world coordinates
            camera["eye"] = {c.f[0], c.f[1], c.f[2]};
            camera["centre"] = {c.f[3], c.f[4], c.f[5]};
            camera["up"] = {c.f[6], c.f[7], c.f[8]};
            break;
        case Op::Perspective:
            camera["perspective"] = {c.f[0], c.f[1], c.f[2], c.f[3]};
            break;
        default:
            break;
        }
    }

    // Takes the recorded calls since the last frame; returns this frame's blocks and lights.
    Json take() {
        // Only the blocks start afresh. Lights, camera, material and matrices carry over, so a
        // frame that does not set them again reports the values still in force.
        blocks = Json::array();
        for (const glrec::Call& c : glrec::calls())
            run(c);
        // Comes after the loop, which reads the recorded calls; the next take then sees only newer
        // ones.
        glrec::reset();
        return {{"blocks", blocks}, {"lights", lights}, {"camera", camera}};
    }
};

} // namespace

// Returns 2 for bad arguments and 1 when a folder or file operation fails. The order matters:
// start-up, first frame, key script, then motions, all through one Tracker, because each frame
// depends on the state left by those before it.
int recordReference(const ProgramUnderTest& p, int argc, char** argv) {
    const char* const usage = "usage: %s OUT [KEYS]\n  Records what the program draws after "
                              "each press of its motions' keys (and after the key script KEYS):\n"
                              "  writes OUT.json and OUT.bin.\n";
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(usage, argv[0]);
        return 0;
    }
    std::vector<unsigned char> keys;
    try {
        for (const std::string& k : keyScript(argc == 3 ? argv[2] : ""))
            keys.push_back(static_cast<unsigned char>(keyOf(k)));
    } catch (const std::invalid_argument&) {
        // A bad key script is sent down the same path as a wrong argument count: usage on stderr
        // and status 2.
        argc = 0;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    // The caller's folder is noted before chdir, so a relative OUT still lands there: "walk" given
    // in /tmp becomes /tmp/walk.json and /tmp/walk.bin.
    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    const std::string out = argv[1][0] == '/' ? argv[1] : std::string(here) + "/" + argv[1];
    // The program reads its stage images from its folder; its banner is not wanted here.
    if (chdir(p.folder) != 0 || !std::freopen("/dev/null", "w", stdout)) return 1;
    Tracker t;
    glrec::reset();
    std::string name = p.name;
    char* args[] = {name.data(), nullptr};
    p.run(1, args);
    // Start-up's calls go through the tracker for the textures, lights and matrices they set; the
    // frame returned is dropped.
    t.take();
    Json frames = Json::array(), motions = Json::object(), starts = Json::object();
    glrec::paint();
    // Reads the program's live state, so it has to run before the next key is pressed.
    auto stamp = [&](Json& frame) {
        double at[3];
        p.place(at);
        frame["phase"] = p.phase();
        frame["at"] = {at[0], at[1], at[2]};
    };
    frames.push_back(t.take());
    stamp(frames.back());
    // The key script's last frame, then the motions from there.
    for (unsigned char k : keys) {
        glrec::press(k);
        frames.push_back(t.take());
        stamp(frames.back());
    }
    // Index of the frame the motions start from: 0 without a key script, 3 after three keys.
    const std::size_t keyed = frames.size() - 1;
    for (const ProgramUnderTest::Motion& m : p.motions) {
        p.toStart(m.start);
        starts[m.name] = m.start;
        // The reference stays valid through the inner loop, which adds no name to motions.
        Json& list = motions[m.name];
        // Runs presses + 1 times: a cycle of 16 presses gives 17 frames, the last one belonging to
        // the next cycle.
        for (int n = 0; n <= m.presses; ++n) {
            glrec::press(m.key);
            frames.push_back(t.take());
            stamp(frames.back());
            // Motions hold indices into frames, not copies.
            list.push_back(frames.size() - 1);
        }
    }
    // "vertexBytes" is also where the texels begin in OUT.bin, so an image starts at vertexBytes
    // plus its offset.
    Json doc = {{"program", p.name},
                {"frames", frames},
                {"motions", motions},
                {"cycleStarts", starts},
                {"keyed", keyed},
                {"images", t.images},
                {"textureParameters", t.textureFilters},
                {"lightModelCalls", t.lightModelCalls},
                {"vertexBytes", t.vertices.size() * sizeof(float)}};
    std::ofstream bin(out + ".bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(t.vertices.data()),
              static_cast<std::streamsize>(t.vertices.size() * sizeof(float)));
    bin.write(reinterpret_cast<const char*>(t.texels.data()),
              static_cast<std::streamsize>(t.texels.size()));
    // The temporary stream is closed at the end of this statement, before the file is opened again
    // below.
    std::ofstream(out + ".json") << doc.dump() << "\n";
    return bin && std::ifstream(out + ".json") ? 0 : 1;
}
