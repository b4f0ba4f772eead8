// The stage's surfaces, images, lamps and camera.
#include "asset_stage.h"

#include "images.h"
#include "patterns.h"
#include "png_write.h"
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gltf_tool {

namespace {

constexpr double kPi = 3.141592653589793;
// glTF's sampler values, GL's own enums.
constexpr int kNearest = 9728, kRepeat = 10497;

double linear(double c) {
    c = std::min(1.0, std::max(0.0, c));
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A rotation whose -z axis points along `dir` (unit), as a camera or a directional light looks.
Mat3 lookingAlong(const Vec& dir) {
    const Vec back = -1.0 * dir;
    const Vec up = std::fabs(back.y) > 0.999 ? Vec{0, 0, 1} : Vec{0, 1, 0};
    const Vec x = shapes::unit(shapes::cross(up, back));
    return Mat3::columns(x, shapes::cross(back, x), back);
}

int addSurface(Builder& b, const Surface& s, int firstTexture) {
    std::vector<shapes::Corner> corners;
    std::vector<float> st;
    for (int i = 0; i < 4; ++i) {
        corners.push_back({{s.normal[0], s.normal[1], s.normal[2]}, s.c[i]});
        st.insert(st.end(), {s.st[i][0], s.st[i][1]});
    }
    const int image = s.image >= 0 ? firstTexture + s.image : -1;
    // The figure stands inside the stage: a wall whose normals lie in its plane faces him.
    const IndexedMesh m = transformed(indexedMesh(corners, {}, s.image >= 0 ? &st : nullptr, {}),
                                      Rigid{}, b.place().scale, {0, b.place().lift, 0});
    const Json primitive = b.primitive(m, b.material(s.colour, image, s.name), 0);
    const int mesh = b.doc().add("meshes", {{"name", s.name}, {"primitives", {primitive}}});
    return b.node({{"name", s.name}, {"mesh", mesh}});
}

// The image file's name with its extension as the asset holds it: "img1.tga" is "img1.png".
std::string pngName(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) + ".png";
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
        const int source =
            d.image(files::encodePng(img.w, img.h, img.rgb), pngName(kStageImages[slot]));
        const int t = d.add("textures", {{"sampler", sampler}, {"source", source}});
        if (first < 0) first = t;
    }
    return first;
}

// A lamp as a punctual light: GL's diffuse colour, a point light where it has a position and a
// directional one where it has only a direction. A white surface facing a light of pi lux sends
// back one unit of radiance, GL's full diffuse term; GL's lights do not fall off with distance,
// so a point light is given pi times its squared distance from the figure's start (candela), to
// light him there as strongly as GL's lamp does. Everything glTF has no place for is kept in the
// node's extras. A lamp in eye space hangs from the camera untransformed.
Json lampNode(Builder& b, const Lamp& l, bool eyeSpace) {
    const Vec at = {l.position[0], l.position[1], l.position[2]};
    const bool point = l.position[3] != 0;
    const double s = b.place().scale;
    Json light = {{"name", "light " + std::to_string(l.index)},
                  {"type", point ? "point" : "directional"},
                  {"color", {linear(l.diffuse[0]), linear(l.diffuse[1]), linear(l.diffuse[2])}},
                  {"intensity", point ? kPi * s * s * dot(at, at) : kPi}};
    b.doc().useExtension("KHR_lights_punctual");
    Json& lights = b.doc().json()["extensions"]["KHR_lights_punctual"]["lights"];
    lights.push_back(light);
    const std::size_t index = lights.size() - 1;
    Json node = {{"name", "light " + std::to_string(l.index)}};
    Rigid place;
    place.t = b.place()(at);
    if (!point) place.r = lookingAlong(shapes::unit(-1.0 * at));
    if (!eyeSpace) setTransform(node, place);
    node["extensions"] = {{"KHR_lights_punctual", {{"light", index}}}};
    node["extras"] = {{"glPosition", l.position},
                      {"glAmbient", l.ambient},
                      {"glDiffuse", l.diffuse},
                      {"glSpecular", l.specular}};
    return node;
}

} // namespace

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
    for (const Timber& t : kGate) {
        const shapes::Body body =
            shapes::sweptBody(t.a, t.b, t.radius, g.profile, g.spacing, g.reach);
        std::vector<shapes::Corner> corners;
        for (const shapes::Band& band : body.bands)
            corners.insert(corners.end(), band.corners, band.corners + shapes::kCornersPerBand);
        const IndexedMesh m = transformed(indexedMesh(corners, {}, nullptr, {}), Rigid{},
                                          b.place().scale, {0, b.place().lift, 0});
        const Json primitive = b.primitive(m, b.material(g.colour, -1, "gate"), 0);
        const int mesh = b.doc().add("meshes", {{"name", t.name}, {"primitives", {primitive}}});
        children.push_back(b.node({{"name", t.name}, {"mesh", mesh}}));
    }
    return b.node({{"name", "dojo, garden and gate"}, {"children", children}});
}

std::vector<int> addLamps(Builder& b, const Program& p) {
    std::vector<int> out;
    if (p.lights)
        for (const Lamp& l : p.lights->lamps)
            out.push_back(b.node(lampNode(b, l, false)));
    return out;
}

int addCamera(Builder& b, const Program& p, const FigurePose& f, const CameraState& c) {
    const Start& s = *p.start;
    const LookAt look = p.chase ? chase(*p.chase, f.x, f.y, f.z, f.heading, c.r, c.cerca, f.bob)
                                : circle(*p.circle, c.r, c.cerca);
    const Vec eye = {look.eye[0], look.eye[1], look.eye[2]};
    const Vec centre = {look.centre[0], look.centre[1], look.centre[2]};
    const double scale = b.place().scale;
    const int camera = b.doc().add("cameras", {{"name", "the program's view"},
                                               {"type", "perspective"},
                                               {"perspective",
                                                {{"yfov", s.fov * kPi / 180},
                                                 {"aspectRatio", s.ratioxy},
                                                 {"znear", scale * p.projection.nearPlane},
                                                 {"zfar", scale * p.projection.farPlane}}}});
    Json node = {{"name", "camera"}, {"camera", camera}};
    setTransform(node, {lookingAlong(shapes::unit(centre - eye)), b.place()(eye)});
    if (!p.lights) node["children"] = {b.node(lampNode(b, kEyeLamp, true))};
    return b.node(node);
}

double floorHeight(const Program& p) {
    const std::vector<Surface> all = p.room ? roomSurfaces(*p.room) : stageSurfaces();
    double floor = -HUGE_VAL, lowest = HUGE_VAL;
    for (const Surface& s : all) {
        double lo = HUGE_VAL, hi = -HUGE_VAL, x0 = HUGE_VAL, x1 = -HUGE_VAL, z0 = HUGE_VAL,
               z1 = -HUGE_VAL;
        for (const Point& c : s.c) {
            lo = std::min(lo, double(c.y)), hi = std::max(hi, double(c.y));
            x0 = std::min(x0, double(c.x)), x1 = std::max(x1, double(c.x));
            z0 = std::min(z0, double(c.z)), z1 = std::max(z1, double(c.z));
        }
        lowest = std::min(lowest, lo);
        const bool level = lo == hi && s.normal[1] > 0 && s.normal[0] == 0 && s.normal[2] == 0;
        if (level && x0 <= 0 && 0 <= x1 && z0 <= 0 && 0 <= z1 && lo < 0)
            floor = std::max(floor, lo);
    }
    return std::isfinite(floor) ? floor : lowest;
}

} // namespace gltf_tool
