// Materials and primitives of the asset.
#include "builder.h"

#include "material.h"
#include "names.h"

#include <algorithm>
#include <cmath>

namespace gltf_tool {

namespace {

// GL's colours are the window's own values; glTF's colour factors are linear, decoded from sRGB.
double linear(double c) {
    c = std::min(1.0, std::max(0.0, c));
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

void push(std::vector<float>& out, const Vec& v) {
    out.insert(out.end(),
               {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
}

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

Builder::Builder(const Program& p, const Placement& place)
    : doc_(std::string("kendo_gltf, ORVANTE ") + p.name), place_(place) {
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

// MatC's colour, decoded, is the base colour, with neither metal nor gloss: GL's shininess 0
// gives no highlight. GL's ambient term, the same on every side of a surface, is its emissive
// colour; what GL does beside the diffuse term, kept as GL has it, is in the extras.
int Builder::material(const float colour[3], int texture, const std::string& what) {
    const auto key = std::make_tuple(colour[0], colour[1], colour[2], texture);
    const auto found = materials_.find(key);
    if (found != materials_.end()) {
        drawn_[found->second].push_back(what);
        return found->second;
    }
    const MatCMaterial gl = matcMaterial(colour[0], colour[1], colour[2]);
    Json pbr = {{"baseColorFactor", {linear(colour[0]), linear(colour[1]), linear(colour[2]), 1.0}},
                {"metallicFactor", 0.0},
                {"roughnessFactor", 1.0}};
    Json emissive = Json::array();
    for (int i = 0; i < 3; ++i)
        emissive.push_back(linear(static_cast<double>(gl.ambient[i]) * ambient_[i]));
    Json m = {{"name", ""},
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
    drawn_.push_back({what});
    return materials_[key] = doc_.add("materials", m);
}

Json Builder::primitive(const IndexedMesh& m, int material, std::size_t targets,
                        const Skinning* skin) {
    std::vector<float> pos, nor, st;
    for (std::size_t v = 0; v < m.position.size(); ++v) {
        push(pos, m.position[v]);
        push(nor, m.normal[v]);
    }
    Json attributes = {{"POSITION", doc_.floats(pos, "VEC3", true, kVertexData)},
                       {"NORMAL", doc_.floats(nor, "VEC3", false, kVertexData)}};
    for (const auto& t : m.texCoord)
        st.insert(st.end(), t.begin(), t.end());
    if (!st.empty()) attributes["TEXCOORD_0"] = doc_.floats(st, "VEC2", false, kVertexData);
    if (skin) {
        std::vector<std::uint8_t> joints;
        std::vector<float> weights;
        for (std::uint8_t j : skin->joint) {
            joints.insert(joints.end(), {j, 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
        attributes["JOINTS_0"] = doc_.bytes(joints, "VEC4", kVertexData);
        attributes["WEIGHTS_0"] = doc_.floats(weights, "VEC4", false, kVertexData);
    }
    Json out = {{"attributes", attributes},
                {"indices", doc_.indices(m.triangles)},
                {"material", material},
                {"mode", 4}};
    if (targets == 0) return out;
    // Where one target moves normals, every target has its normals, zero where they stay: a
    // loader fills a missing one with the base normals, which would add them up.
    auto changes = [&](std::size_t k, bool normals) {
        for (std::size_t v = 0; k < m.targets.size() && v < m.position.size(); ++v) {
            const Vec& d = normals ? m.targets[k].normal[v] : m.targets[k].position[v];
            if (dot(d, d) > 0) return true;
        }
        return false;
    };
    bool normals = false;
    for (std::size_t k = 0; k < targets; ++k)
        normals = normals || changes(k, true);
    Json list = Json::array();
    for (std::size_t k = 0; k < targets; ++k) {
        Json target;
        if (changes(k, false)) {
            std::vector<float> dp;
            for (const Vec& d : m.targets[k].position)
                push(dp, d);
            target["POSITION"] = doc_.floats(dp, "VEC3", true, kVertexData);
        } else {
            target["POSITION"] = doc_.zeros(m.position.size());
        }
        if (normals && changes(k, true)) {
            std::vector<float> dn;
            for (const Vec& d : m.targets[k].normal)
                push(dn, d);
            target["NORMAL"] = doc_.floats(dn, "VEC3", false, kVertexData);
        } else if (normals) {
            target["NORMAL"] = doc_.zeros(m.position.size());
        }
        list.push_back(target);
    }
    out["targets"] = list;
    return out;
}

Document Builder::finish() {
    Json& materials = doc_.json()["materials"];
    for (std::size_t i = 0; i < drawn_.size(); ++i)
        materials[i]["name"] = listName(drawn_[i]) + " paint";
    return std::move(doc_);
}

} // namespace gltf_tool
