// The figure's nodes and meshes, one per piece or one skinned.
#include "asset_figure.h"

#include <map>

namespace gltf_tool {

namespace {

// A piece's mesh in its node's frame, in the program's units.
IndexedMesh pieceMesh(const PieceMesh& p) {
    // The targets keep the piece's order, because a pose's weights are matched to them by index.
    std::vector<MeshTarget> targets;
    for (const PieceMesh::Target& t : p.targets)
        targets.push_back({t.name, t.position, t.normal});
    return indexedMesh(p.base, targets, nullptr, {0, 0, 0});
}

std::string nodeOf(const Rig& rig, std::size_t piece) {
    // The link runs from node to piece, so the piece's name has to be searched for; a piece that
    // no node draws gets an empty one.
    for (const RigNode& n : rig.nodes())
        if (n.piece == static_cast<int>(piece)) return n.name;
    return "";
}

int materialOf(Builder& b, const Rig& rig, std::size_t piece) {
    // addSkinnedFigure groups pieces by the index returned here, so pieces given the same material
    // end up in one primitive.
    const Rgb& c = rig.pieces()[piece].colour;
    const float colour[3] = {c.r, c.g, c.b};
    return b.material(colour, -1, nodeOf(rig, piece));
}

// The rig's nodes, each with its transform in the first frame and its children.
std::vector<int> addNodes(Builder& b, const Rig& rig, const RigPose& rest,
                          const std::vector<int>& meshes) {
    const std::vector<RigNode>& nodes = rig.nodes();
    // Nodes already in the document shift the numbering: with 5 there, rig node 2 becomes node 7.
    // Child indices are written before the children exist, so nothing else may add a node during
    // the loop.
    const int first = static_cast<int>(b.doc().json()["nodes"].size());
    std::vector<int> out;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        Json node = {{"name", nodes[n].name}};
        setTransform(node, placedLocal(rig, n, rest.local[n], b.place()));
        // The skinned figure passes no meshes, as its nodes serve as joints and draw nothing
        // themselves.
        if (nodes[n].piece >= 0 && !meshes.empty()) node["mesh"] = meshes[nodes[n].piece];
        Json children = Json::array();
        for (std::size_t c = 0; c < nodes.size(); ++c)
            if (nodes[c].parent == static_cast<int>(n)) children.push_back(first + c);
        // glTF does not allow an empty children array, so a leaf has none.
        if (!children.empty()) node["children"] = children;
        out.push_back(b.node(node));
    }
    return out;
}

// Column-major, as glTF's matrices are.
void pushMatrix(std::vector<float>& out, const Rigid& t) {
    // The turn fills the first three columns, each with a 0 below it, and the translation with a 1
    // fills the last, so x, y and z land at indices 12, 13 and 14 of the 16.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out.push_back(static_cast<float>(r == 3   ? c == 3 ? 1 : 0
                                             : c == 3 ? (r == 0   ? t.t.x
                                                         : r == 1 ? t.t.y
                                                                  : t.t.z)
                                                      : t.r.m[r][c]));
}

} // namespace

Rigid placedLocal(const Rig& rig, std::size_t node, const Rigid& local, const Placement& place) {
    // A root takes the whole placement. A child takes the scale alone, since its parent already
    // carries the rest: at scale 0.5 a child 2 units from its parent ends up 1 away.
    if (rig.nodes()[node].parent < 0) return {local.r, place(local.t)};
    return {local.r, place.scale * local.t};
}

FigureNodes addFigure(Builder& b, const Rig& rig, const RigPose& rest) {
    std::vector<int> meshes;
    for (std::size_t i = 0; i < rig.pieces().size(); ++i) {
        // A Rigid has a turn and a translation but no scale, so the scale has to go into the
        // vertices.
        const IndexedMesh m = transformed(pieceMesh(rig.pieces()[i]), Rigid{}, b.place().scale, {});
        Json mesh = {{"name", nodeOf(rig, i)},
                     {"primitives", {b.primitive(m, materialOf(b, rig, i), m.targets.size())}}};
        if (!m.targets.empty()) {
            Json names = Json::array();
            for (const MeshTarget& t : m.targets)
                names.push_back(t.name);
            // The first frame's weights, so the mesh has its first shape when no animation plays.
            mesh["weights"] = rest.weights[i];
            mesh["extras"] = {{"targetNames", names}};
        }
        meshes.push_back(b.doc().add("meshes", mesh));
    }
    FigureNodes out;
    out.node = addNodes(b, rig, rest, meshes);
    out.roots = {out.node[0]};
    return out;
}

// Every piece's mesh in the skin's bind pose, the first frame, hanging with weight 1 on its own
// node: a piece turns about its own axis under its joint, which a round piece's mesh hides and
// any other would not. Each material's pieces make one primitive; every primitive has every
// piece's morph targets, which leave the other pieces' vertices alone.
FigureNodes addSkinnedFigure(Builder& b, const Rig& rig, const RigPose& rest) {
    FigureNodes out;
    out.node = addNodes(b, rig, rest, {});
    const std::vector<RigNode>& nodes = rig.nodes();
    const Placement& place = b.place();
    std::vector<Rigid> world(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Rigid local = placedLocal(rig, n, rest.local[n], place);
        // The parent's entry is read from the array being filled, so the rig has to list every
        // parent before its children.
        world[n] = nodes[n].parent < 0 ? local : world[nodes[n].parent] * local;
    }
    // The mesh's targets: every piece's, in piece order.
    Json names = Json::array(), weights = Json::array();
    for (std::size_t i = 0; i < rig.pieces().size(); ++i) {
        // Where the piece's targets begin in the joint list: pieces with 2, 0 and 3 targets give
        // 0, 2 and 2, and five targets in all.
        out.firstWeight.push_back(weights.size());
        for (std::size_t k = 0; k < rig.pieces()[i].targets.size(); ++k) {
            names.push_back(nodeOf(rig, i) + " " + rig.pieces()[i].targets[k].name);
            weights.push_back(rest.weights[i][k]);
        }
    }
    std::map<int, std::pair<IndexedMesh, Skinning>> byMaterial;
    // The map sorts by material index; this keeps the order in which the nodes first use them.
    std::vector<int> order;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const int i = nodes[n].piece;
        if (i < 0) continue;
        // world is already scaled and transformed scales once more, so the translation is first
        // divided back: at scale 0.5 a joint placed at 1.5 goes in as 3. The scale must not be
        // zero.
        const Rigid at = {world[n].r, (1 / place.scale) * world[n].t};
        const IndexedMesh m = transformed(pieceMesh(rig.pieces()[i]), at, place.scale, {});
        const int material = materialOf(b, rig, i);
        if (!byMaterial.count(material)) order.push_back(material);
        auto& [all, skin] = byMaterial[material];
        all.targets.resize(names.size());
        // Read before the vertices are appended. The piece's triangles count from 0, so with 100
        // vertices there already its index 2 becomes 102.
        const auto base = static_cast<std::uint32_t>(all.position.size());
        all.position.insert(all.position.end(), m.position.begin(), m.position.end());
        all.normal.insert(all.normal.end(), m.normal.begin(), m.normal.end());
        for (std::uint32_t v : m.triangles)
            all.triangles.push_back(base + v);
        for (std::size_t k = 0; k < names.size(); ++k) {
            // For a target before this piece's first the unsigned subtraction wraps round; mine
            // tests k first, so the wrapped value is not used as an index.
            const std::size_t own = k - out.firstWeight[i];
            const bool mine = k >= out.firstWeight[i] && own < m.targets.size();
            // Each target needs an entry for each vertex of the primitive, so vertices get a zero
            // from the targets of other pieces.
            for (std::size_t v = 0; v < m.position.size(); ++v) {
                all.targets[k].position.push_back(mine ? m.targets[own].position[v] : Vec{});
                all.targets[k].normal.push_back(mine ? m.targets[own].normal[v] : Vec{});
            }
        }
        // The number is a place in the joints list below, which follows the rig's node order, and
        // not a node index of the document. It is stored in a byte, so the rig can have at most
        // 256 nodes.
        skin.joint.insert(skin.joint.end(), m.position.size(), static_cast<std::uint8_t>(n));
    }
    Json primitives = Json::array();
    for (int material : order) {
        const auto& [all, skin] = byMaterial[material];
        primitives.push_back(b.primitive(all, material, names.size(), &skin));
    }
    Json mesh = {{"name", "swordsman mesh"}, {"primitives", primitives}};
    if (!names.empty()) {
        mesh["weights"] = weights;
        mesh["extras"] = {{"targetNames", names}};
    }
    std::vector<float> inverse;
    Json joints = Json::array();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        // Undoes the joint's place in the bind pose, so in the first frame the vertices stay where
        // they were baked. Matrices and joints are filled in one loop because glTF pairs them by
        // position.
        pushMatrix(inverse, world[n].inverse());
        joints.push_back(out.node[n]);
    }
    Document& d = b.doc();
    const int skin = d.add("skins", {{"name", "swordsman"},
                                     {"inverseBindMatrices", d.floats(inverse, "MAT4", false, 0)},
                                     {"skeleton", out.node[0]},
                                     {"joints", joints}});
    // A skinned mesh follows its joints alone: its node stands at the scene's top, untransformed.
    out.skinned =
        b.node({{"name", "swordsman mesh"}, {"mesh", d.add("meshes", mesh)}, {"skin", skin}});
    // The joints' tree is listed beside the mesh node, as the mesh is not under it and both belong
    // to the scene.
    out.roots = {out.node[0], out.skinned};
    return out;
}

} // namespace gltf_tool
