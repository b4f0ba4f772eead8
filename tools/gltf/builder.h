// The asset being built: its document, where the program's world goes in it (scale and floor),
// its materials, each named once every use is known, and its primitives.
#pragma once
#include "document.h"
#include "geometry.h"
#include "programs.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace gltf_tool {

// The program's world in the asset: scaled by `scale` about the origin, then raised by `lift`.
struct Placement {
    double scale = 1, lift = 0;
    Vec operator()(const Vec& world) const { return scale * world + Vec{0, lift, 0}; }
};

// Three floats each.
void push(std::vector<float>& out, const Vec& v);
// A node's translation and rotation, each left out where it is the identity.
void setTransform(Json& node, const Rigid& t);

// What a primitive's vertices hang on in a skin: one joint each, with weight 1.
struct Skinning {
    std::vector<std::uint8_t> joint; // per vertex
};

class Builder {
  public:
    Builder(const Program& p, const Placement& place);

    Document& doc() { return doc_; }
    const Placement& place() const { return place_; }
    int node(Json n) { return doc_.add("nodes", std::move(n)); }

    // The material of MatC(colour) under texture `texture` (-1: none), one for each colour and
    // texture; `what` is a thing drawn in it, by whose names it is called (names.h).
    int material(const float colour[3], int texture, const std::string& what);
    // The primitive of a mesh, its positions as they stand (placed already), its targets
    // `targets` long: where the mesh has fewer, the rest leave it alone (zeros).
    Json primitive(const IndexedMesh& m, int material, std::size_t targets,
                   const Skinning* skin = nullptr);
    // Names every material after what is drawn in it; done once, at the end.
    Document finish();

  private:
    Document doc_;
    Placement place_;
    double ambient_[3];
    std::map<std::tuple<float, float, float, int>, int> materials_;
    std::vector<std::vector<std::string>> drawn_; // per material
};

} // namespace gltf_tool
