// The asset's figure, stage, lights, camera and animations.
#include "asset.h"

#include "images.h"
#include "material.h"
#include "motion.h"
#include "patterns.h"
#include "png_write.h"
#include "rig.h"
#include "scenery.h"

#include <cmath>
#include <map>
#include <tuple>

namespace gltf_tool {

namespace {

constexpr double kPi = 3.141592653589793;
// glTF's sampler values, GL's own enums.
constexpr int kNearest = 9728, kRepeat = 10497;

// GL's colours are the window's own values; glTF's colour factors are linear, decoded from sRGB.
double linear(double c) {
    c = std::min(1.0, std::max(0.0, c));
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Json linearRgb(const float c[3]) {
    return {linear(c[0]), linear(c[1]), linear(c[2])};
}

Vec vec(const Point& p) {
    return shapes::toVec(p);
}

void push(std::vector<float>& out, const Vec& v) {
    out.insert(out.end(),
               {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
}

// A rotation whose -z axis points along `dir` (unit), as a camera or a directional light looks.
Mat3 lookingAlong(const Vec& dir) {
    const Vec back = -1.0 * dir;
    const Vec up = std::fabs(back.y) > 0.999 ? Vec{0, 0, 1} : Vec{0, 1, 0};
    const Vec x = shapes::unit(shapes::cross(up, back));
    return Mat3::columns(x, shapes::cross(back, x), back);
}

// A node's translation and rotation, each left out where it is the identity.
void setTransform(Json& node, const Rigid& t) {
    if (t.t.x != 0 || t.t.y != 0 || t.t.z != 0) {
        std::vector<float> v;
        push(v, t.t);
        node["translation"] = v;
    }
    const std::array<double, 4> q = quaternion(t.r);
    if (q[0] != 0 || q[1] != 0 || q[2] != 0)
        node["rotation"] = {static_cast<float>(q[0]), static_cast<float>(q[1]),
                            static_cast<float>(q[2]), static_cast<float>(q[3])};
}

// The figure and everything around it, in the document's arrays.
class Builder {
  public:
    explicit Builder(const Program& p) : doc_(std::string("kendo_gltf, ORVANTE ") + p.name) {
        // The ambient light every surface gets: the light model's and each lamp's.
        for (int i = 0; i < 3; ++i) {
            ambient_[i] = kModelAmbient[i];
            if (!p.lights)
                ambient_[i] += kEyeLamp.ambient[i];
            else
                for (const Lamp& l : p.lights->lamps)
                    ambient_[i] += l.ambient[i];
        }
    }

    Document finish() { return std::move(doc_); }

    // One mesh of quads (every four corners one face): positions, unit normals, the texture
    // coordinates where given, morph targets and their weights in the first frame.
    int mesh(const std::string& name, const std::vector<shapes::Corner>& corners,
             const std::vector<PieceMesh::Target>& targets, const std::vector<double>& weights,
             int material, const std::vector<float>* st) {
        std::vector<float> pos, nor;
        std::vector<double> length;
        for (const shapes::Corner& c : corners) {
            const Vec n = vec(c.normal);
            length.push_back(std::sqrt(dot(n, n)));
            push(pos, vec(c.vertex));
            push(nor, (1 / length.back()) * n);
        }
        Json attributes = {{"POSITION", doc_.floats(pos, "VEC3", true, kVertexData)},
                           {"NORMAL", doc_.floats(nor, "VEC3", false, kVertexData)}};
        if (st) attributes["TEXCOORD_0"] = doc_.floats(*st, "VEC2", false, kVertexData);
        Json primitive = {{"attributes", attributes},
                          {"indices", doc_.indices(quadIndices(corners))},
                          {"material", material},
                          {"mode", 4}};
        Json out = {{"name", name}};
        if (!targets.empty()) {
            Json list = Json::array(), names = Json::array();
            for (const PieceMesh::Target& t : targets) {
                std::vector<float> dp, dn;
                bool normals = false;
                for (std::size_t v = 0; v < t.position.size(); ++v) {
                    push(dp, t.position[v]);
                    // Renderers normalise a morphed normal: this difference keeps its direction
                    // that of the raw normal, which moves along a straight line.
                    push(dn, (1 / length[v]) * t.normal[v]);
                    normals = normals || dot(t.normal[v], t.normal[v]) > 0;
                }
                Json target = {{"POSITION", doc_.floats(dp, "VEC3", true, kVertexData)}};
                if (normals) target["NORMAL"] = doc_.floats(dn, "VEC3", false, kVertexData);
                list.push_back(target);
                names.push_back(t.name);
            }
            primitive["targets"] = list;
            out["weights"] = weights;
            out["extras"] = {{"targetNames", names}};
        }
        out["primitives"] = Json::array({primitive});
        return doc_.add("meshes", out);
    }

    // The material of MatC(colour) under texture `texture` (-1: none); each colour and texture
    // once, named after the first thing drawn in it. MatC's colour, decoded,
    // is the base colour, with neither metal nor gloss: GL's shininess 0 gives no highlight. GL's
    // ambient term, the same on every side of a surface, is its emissive colour; what GL does
    // beside the diffuse term, kept as GL has it, is in the extras.
    int material(const float colour[3], int texture, const std::string& name) {
        const auto key = std::make_tuple(colour[0], colour[1], colour[2], texture);
        const auto found = materials_.find(key);
        if (found != materials_.end()) return found->second;
        const MatCMaterial gl = matcMaterial(colour[0], colour[1], colour[2]);
        Json pbr = {
            {"baseColorFactor", {linear(colour[0]), linear(colour[1]), linear(colour[2]), 1.0}},
            {"metallicFactor", 0.0},
            {"roughnessFactor", 1.0}};
        Json emissive = Json::array();
        for (int i = 0; i < 3; ++i)
            emissive.push_back(linear(static_cast<double>(gl.ambient[i]) * ambient_[i]));
        Json m = {{"name", name},
                  {"pbrMetallicRoughness", pbr},
                  {"emissiveFactor", emissive},
                  {"doubleSided", true},
                  {"extras",
                   {{"colour", {colour[0], colour[1], colour[2]}},
                    {"glDiffuse", gl.diffuse},
                    {"glSpecular", gl.specular},
                    {"glAmbient", gl.ambient},
                    {"glShininess", 0}}}};
        if (texture >= 0) {
            m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", texture}};
            m["emissiveTexture"] = {{"index", texture}};
        }
        return materials_[key] = doc_.add("materials", m);
    }

    int node(Json n) { return doc_.add("nodes", std::move(n)); }
    Document& doc() { return doc_; }

  private:
    Document doc_;
    double ambient_[3];
    std::map<std::tuple<float, float, float, int>, int> materials_;

    // Two triangles per face along its first and third corners, wound so that they face the way
    // the face's normals point.
    static std::vector<std::uint16_t> quadIndices(const std::vector<shapes::Corner>& c) {
        std::vector<std::uint16_t> out;
        for (std::size_t q = 0; q + 3 < c.size(); q += 4) {
            const Vec v0 = vec(c[q].vertex), v1 = vec(c[q + 1].vertex);
            const Vec v2 = vec(c[q + 2].vertex), v3 = vec(c[q + 3].vertex);
            const Vec g = shapes::cross(v1 - v0, v2 - v0) + shapes::cross(v2 - v0, v3 - v0);
            Vec n = {0, 0, 0};
            for (int k = 0; k < 4; ++k)
                n = n + vec(c[q + k].normal);
            const auto i = static_cast<std::uint16_t>(q);
            if (dot(g, n) >= 0)
                out.insert(out.end(), {i, std::uint16_t(i + 1), std::uint16_t(i + 2), i,
                                       std::uint16_t(i + 2), std::uint16_t(i + 3)});
            else
                out.insert(out.end(), {i, std::uint16_t(i + 2), std::uint16_t(i + 1), i,
                                       std::uint16_t(i + 3), std::uint16_t(i + 2)});
        }
        return out;
    }
};

std::string pieceName(const Rig& rig, int piece) {
    for (const RigNode& n : rig.nodes())
        if (n.piece == piece) return n.name;
    return "";
}

// The figure's nodes, in the rig's order from node 0, the root.
void addFigure(Builder& b, const Rig& rig, const RigPose& rest) {
    std::vector<int> meshes;
    for (std::size_t i = 0; i < rig.pieces().size(); ++i) {
        const PieceMesh& m = rig.pieces()[i];
        const float colour[3] = {m.colour.r, m.colour.g, m.colour.b};
        const std::string name = pieceName(rig, static_cast<int>(i));
        meshes.push_back(b.mesh(name, m.base, m.targets, rest.weights[i],
                                b.material(colour, -1, name), nullptr));
    }
    const std::vector<RigNode>& nodes = rig.nodes();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        Json node = {{"name", nodes[n].name}};
        setTransform(node, rest.local[n]);
        if (nodes[n].piece >= 0) node["mesh"] = meshes[nodes[n].piece];
        Json children = Json::array();
        for (std::size_t c = 0; c < nodes.size(); ++c)
            if (nodes[c].parent == static_cast<int>(n)) children.push_back(c);
        if (!children.empty()) node["children"] = children;
        b.node(node);
    }
}

int addSurface(Builder& b, const Surface& s, int firstTexture) {
    std::vector<shapes::Corner> corners;
    std::vector<float> st;
    for (int i = 0; i < 4; ++i) {
        corners.push_back({{s.normal[0], s.normal[1], s.normal[2]}, s.c[i]});
        st.insert(st.end(), {s.st[i][0], s.st[i][1]});
    }
    const int image = s.image >= 0 ? firstTexture + s.image : -1;
    const int mesh = b.mesh(s.name, corners, {}, {}, b.material(s.colour, image, s.name),
                            s.image >= 0 ? &st : nullptr);
    return b.node({{"name", s.name}, {"mesh", mesh}});
}

// The four stage images as PNG, each a texture sampled as GL samples them: nearest texel, and
// repeated beyond 0 to 1. Returns the first texture's index.
int addImages(Builder& b) {
    Document& d = b.doc();
    const int sampler = d.add(
        "samplers",
        {{"magFilter", kNearest}, {"minFilter", kNearest}, {"wrapS", kRepeat}, {"wrapT", kRepeat}});
    int first = -1;
    for (int slot = 0; slot < 4; ++slot) {
        const Image img = stageImage(slot);
        const int source = d.image(files::encodePng(img.w, img.h, img.rgb), kStageImages[slot]);
        const int t = d.add("textures", {{"sampler", sampler}, {"source", source}});
        if (first < 0) first = t;
    }
    return first;
}

int addStage(Builder& b, const Program& p) {
    Json children = Json::array();
    if (p.room) {
        for (const Surface& s : roomSurfaces(*p.room))
            children.push_back(addSurface(b, s, -1));
        return b.node({{"name", "room"}, {"children", children}});
    }
    const int first = addImages(b);
    for (const Surface& s : stageSurfaces())
        children.push_back(addSurface(b, s, first));
    const GateShape& g = kGateShape;
    const int gate = b.material(g.colour, -1, "gate");
    for (const Timber& t : kGate) {
        const shapes::Body body =
            shapes::sweptBody(t.a, t.b, t.radius, g.profile, g.spacing, g.reach);
        std::vector<shapes::Corner> corners;
        for (const shapes::Band& band : body.bands)
            corners.insert(corners.end(), band.corners, band.corners + shapes::kCornersPerBand);
        children.push_back(
            b.node({{"name", t.name}, {"mesh", b.mesh(t.name, corners, {}, {}, gate, nullptr)}}));
    }
    return b.node({{"name", "dojo, garden and gate"}, {"children", children}});
}

// A lamp as a punctual light: GL's diffuse colour, a point light where it has a position and a
// directional one where it has only a direction. A white surface facing a light of pi lux sends
// back one unit of radiance, GL's full diffuse term; GL's lights do not fall off with distance,
// so a point light is given pi times its squared distance from the origin (candela), to light
// the figure where he starts as strongly as GL's lamp does. Everything glTF has no place for is
// kept in the node's extras. A lamp in eye space hangs from the camera untransformed.
Json lampNode(Builder& b, const Lamp& l, bool eyeSpace) {
    const Vec at = {l.position[0], l.position[1], l.position[2]};
    const bool point = l.position[3] != 0;
    Json light = {{"name", "light " + std::to_string(l.index)},
                  {"type", point ? "point" : "directional"},
                  {"color", linearRgb(l.diffuse)},
                  {"intensity", point ? kPi * dot(at, at) : kPi}};
    b.doc().useExtension("KHR_lights_punctual");
    Json& lights = b.doc().json()["extensions"]["KHR_lights_punctual"]["lights"];
    lights.push_back(light);
    const std::size_t index = lights.size() - 1;
    Json node = {{"name", "light " + std::to_string(l.index)}};
    Rigid place;
    place.t = at;
    if (!point) place.r = lookingAlong(shapes::unit(-1.0 * at));
    if (!eyeSpace) setTransform(node, place);
    node["extensions"] = {{"KHR_lights_punctual", {{"light", index}}}};
    node["extras"] = {{"glPosition", l.position},
                      {"glAmbient", l.ambient},
                      {"glDiffuse", l.diffuse},
                      {"glSpecular", l.specular}};
    return node;
}

// The camera of the program's first frame; kendo_plain's and kendo_poser's light hangs from it.
int addCamera(Builder& b, const Program& p, const FigurePose& start) {
    const Start& s = *p.start;
    const LookAt look =
        p.chase ? chase(*p.chase, start.x, start.y, start.z, start.heading, s.r, s.cerca, start.bob)
                : circle(*p.circle, s.r, s.cerca);
    const Vec eye = {look.eye[0], look.eye[1], look.eye[2]};
    const Vec centre = {look.centre[0], look.centre[1], look.centre[2]};
    const int camera = b.doc().add("cameras", {{"name", "first frame"},
                                               {"type", "perspective"},
                                               {"perspective",
                                                {{"yfov", s.fov * kPi / 180},
                                                 {"aspectRatio", s.ratioxy},
                                                 {"znear", p.projection.nearPlane},
                                                 {"zfar", p.projection.farPlane}}}});
    Json node = {{"name", "camera"}, {"camera", camera}};
    setTransform(node, {lookingAlong(shapes::unit(centre - eye)), eye});
    if (!p.lights) node["children"] = {b.node(lampNode(b, kEyeLamp, true))};
    return b.node(node);
}

// Whether any pose moves the node's translation or rotation away from the first frame's by more
// than float rounding; a node moved by none keeps its first frame's transform throughout.
struct Moving {
    std::vector<bool> translation, rotation;
};

bool differ(const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6) return true;
    return false;
}

Moving moving(const RigPose& rest, const std::vector<std::vector<RigPose>>& all) {
    const std::size_t n = rest.local.size();
    Moving m{std::vector<bool>(n), std::vector<bool>(n)};
    for (const auto& poses : all)
        for (const RigPose& p : poses)
            for (std::size_t i = 0; i < n; ++i) {
                const Vec &t = p.local[i].t, &t0 = rest.local[i].t;
                const double a[3] = {t.x, t.y, t.z}, b[3] = {t0.x, t0.y, t0.z};
                m.translation[i] = m.translation[i] || differ(a, b, 3);
                const std::array<double, 4> q = quaternion(p.local[i].r);
                const std::array<double, 4> q0 = quaternion(rest.local[i].r);
                m.rotation[i] = m.rotation[i] || differ(q.data(), q0.data(), 4);
            }
    return m;
}

void addAnimation(Builder& b, const Rig& rig, const Motion& m, const std::vector<RigPose>& keys,
                  const Moving& mov) {
    Document& d = b.doc();
    std::vector<float> times;
    for (std::size_t k = 0; k < keys.size(); ++k)
        times.push_back(static_cast<float>(k / kPressesPerSecond));
    const int input = d.floats(times, "SCALAR", true, kNoTarget);
    Json samplers = Json::array(), channels = Json::array();
    auto channel = [&](std::size_t node, const char* path, const std::vector<float>& values,
                       const char* type) {
        channels.push_back(
            {{"sampler", samplers.size()}, {"target", {{"node", node}, {"path", path}}}});
        samplers.push_back({{"input", input},
                            {"interpolation", "LINEAR"},
                            {"output", d.floats(values, type, false, kNoTarget)}});
    };
    const std::vector<RigNode>& nodes = rig.nodes();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (mov.translation[n]) {
            std::vector<float> v;
            for (const RigPose& k : keys)
                push(v, k.local[n].t);
            channel(n, "translation", v, "VEC3");
        }
        if (mov.rotation[n]) {
            std::vector<float> v;
            std::array<double, 4> last = {0, 0, 0, 1};
            for (const RigPose& k : keys) {
                std::array<double, 4> q = quaternion(k.local[n].r);
                // The shorter way from the key before: q and -q are the same turn.
                if (q[0] * last[0] + q[1] * last[1] + q[2] * last[2] + q[3] * last[3] < 0)
                    for (double& c : q)
                        c = -c;
                for (double c : q)
                    v.push_back(static_cast<float>(c));
                last = q;
            }
            channel(n, "rotation", v, "VEC4");
        }
        const int piece = nodes[n].piece;
        if (piece >= 0 && !rig.pieces()[piece].targets.empty()) {
            std::vector<float> v;
            for (const RigPose& k : keys)
                for (double w : k.weights[piece])
                    v.push_back(static_cast<float>(w));
            channel(n, "weights", v, "SCALAR");
        }
    }
    d.add("animations", {{"name", m.name},
                         {"samplers", samplers},
                         {"channels", channels},
                         {"extras",
                          {{"key", keyName(m.key)},
                           {"presses", keys.size() - 1},
                           {"pressesPerSecond", kPressesPerSecond},
                           {"forward", m.forward}}}});
}

} // namespace

Document buildAsset(const Program& p, const AssetOptions& options) {
    const bool withStage = options.stage;
    const std::vector<Motion> all = motions(p);
    std::vector<std::vector<FigurePose>> cycles;
    std::vector<FigurePose> shown;
    for (const Motion& m : all) {
        cycles.push_back(cycle(p, m));
        shown.insert(shown.end(), cycles.back().begin(), cycles.back().end());
    }
    const FigurePose start = startPose(p);
    const Rig rig(p, shown);
    const RigPose rest = rig.pose(start);
    std::vector<std::vector<RigPose>> keys;
    for (const std::vector<FigurePose>& c : cycles) {
        keys.emplace_back();
        for (const FigurePose& f : c)
            keys.back().push_back(rig.pose(f));
    }

    Builder b(p);
    Json scene = {{"name", p.name}, {"nodes", {0}}};
    addFigure(b, rig, rest);
    if (withStage) {
        scene["nodes"].push_back(addStage(b, p));
        if (p.lights)
            for (const Lamp& l : p.lights->lamps)
                scene["nodes"].push_back(b.node(lampNode(b, l, false)));
        scene["nodes"].push_back(addCamera(b, p, start));
    }
    const Moving mov = moving(rest, keys);
    for (std::size_t i = 0; i < all.size(); ++i)
        addAnimation(b, rig, all[i], keys[i], mov);
    Document& d = b.doc();
    d.json()["scene"] = 0;
    d.add("scenes", scene);
    return b.finish();
}

} // namespace gltf_tool
