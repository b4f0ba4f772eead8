// Sharing a piece's corners and cutting its quads into triangles.
#include "geometry.h"

#include <cmath>
#include <unordered_map>

namespace gltf_tool {

namespace {

// The limit applies to each axis by itself and includes its end. A NaN coordinate compares false,
// so a corner holding one matches no other, not even itself.
bool near(const Vec& a, const Vec& b, double within) {
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within &&
           std::fabs(a.z - b.z) <= within;
}

// One corner's values as the mesh keeps them.
struct CornerValues {
    Vec position, normal;
    std::array<float, 2> st;
    std::vector<Vec> targetPosition, targetNormal;

    // Texture coordinates must be equal exactly, while the rest may differ by rounding. Both sides
    // need the same number of targets, as the loop counts only this one's; indexedMesh fills every
    // corner from one target list.
    bool same(const CornerValues& o) const {
        if (!near(position, o.position, kSamePosition) || !near(normal, o.normal, kSameValue) ||
            st != o.st)
            return false;
        for (std::size_t k = 0; k < targetPosition.size(); ++k)
            if (!near(targetPosition[k], o.targetPosition[k], kSamePosition) ||
                !near(targetNormal[k], o.targetNormal[k], kSameValue))
                return false;
        return true;
    }
};

// The vertices so far, found by position on a grid of cells larger than kSamePosition: a match
// lies in the corner's cell or one of its 26 neighbours.
class Vertices {
  public:
    explicit Vertices(IndexedMesh& m) : mesh_(m) {}

    // Gives the number of the first stored vertex that matches, or appends a new one. A vertex
    // keeps the values of the corner that made it, and later corners are compared with those, so a
    // chain of near matches can't drift.
    std::uint32_t take(const CornerValues& c) {
        const std::array<long long, 3> cell = cellOf(c.position);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    // The corner's own cell isn't enough: x = 7.9e-5 falls in cell 0 and x =
                    // 8.1e-5 in cell 1, though they are only 2e-6 apart.
                    const auto found = cells_.find(key({cell[0] + dx, cell[1] + dy, cell[2] + dz}));
                    if (found == cells_.end()) continue;
                    for (std::uint32_t v : found->second)
                        if (values_[v].same(c)) return v;
                }
        const auto v = static_cast<std::uint32_t>(values_.size());
        values_.push_back(c);
        cells_[key(cell)].push_back(v);
        // These arrays grow in step with values_, so v is the index in all of them. Texture
        // coordinates are left to indexedMesh.
        mesh_.position.push_back(c.position);
        mesh_.normal.push_back(c.normal);
        for (std::size_t k = 0; k < mesh_.targets.size(); ++k) {
            mesh_.targets[k].position.push_back(c.targetPosition[k]);
            mesh_.targets[k].normal.push_back(c.targetNormal[k]);
        }
        return v;
    }
    // The reference lasts only until the next take, which may move values_.
    const CornerValues& operator[](std::uint32_t v) const { return values_[v]; }

  private:
    static constexpr double kCell = 8 * kSamePosition;
    IndexedMesh& mesh_;
    std::vector<CornerValues> values_;
    std::unordered_map<std::string, std::vector<std::uint32_t>> cells_;

    static std::array<long long, 3> cellOf(const Vec& p) {
        return {static_cast<long long>(std::floor(p.x / kCell)),
                static_cast<long long>(std::floor(p.y / kCell)),
                static_cast<long long>(std::floor(p.z / kCell))};
    }
    static std::string key(const std::array<long long, 3>& c) {
        // The length is passed because the bytes of small cell numbers include zeros, which would
        // end a plain C string early.
        return std::string(reinterpret_cast<const char*>(c.data()), sizeof c);
    }
};

// Two corners at one place in the base and in every target: the triangle has no area in any
// shape the piece takes.
bool collapsed(const CornerValues& a, const CornerValues& b) {
    if (!near(a.position, b.position, kSamePosition)) return false;
    // Targets hold differences, so each is added to its own corner's base. Where base and moved
    // places both agree, the differences agree too, and so do blends of targets.
    for (std::size_t k = 0; k < a.targetPosition.size(); ++k)
        if (!near(a.position + a.targetPosition[k], b.position + b.targetPosition[k],
                  kSamePosition))
            return false;
    return true;
}

} // namespace

IndexedMesh indexedMesh(const std::vector<shapes::Corner>& corners,
                        const std::vector<MeshTarget>& targets, const std::vector<float>* st,
                        const Vec& inside) {
    IndexedMesh m;
    // The targets must exist before the first take, which appends one entry to each of them.
    for (const MeshTarget& t : targets)
        m.targets.push_back({t.name, {}, {}});
    Vertices vertices(m);
    std::vector<std::uint32_t> index;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec raw = shapes::toVec(corners[i].normal);
        const double length = std::sqrt(dot(raw, raw));
        CornerValues c{shapes::toVec(corners[i].vertex), (1 / length) * raw, {0, 0}, {}, {}};
        if (st) c.st = {(*st)[2 * i], (*st)[2 * i + 1]};
        for (const MeshTarget& t : targets) {
            c.targetPosition.push_back(t.position[i]);
            // Renderers normalise a morphed normal: this difference keeps its direction that of
            // the raw normal, which moves along a straight line.
            c.targetNormal.push_back((1 / length) * t.normal[i]);
        }
        index.push_back(vertices.take(c));
    }
    if (st)
        for (std::size_t i = 0; i < corners.size(); ++i)
            if (m.texCoord.size() <= index[i]) m.texCoord.push_back(vertices[index[i]].st);
    for (std::size_t q = 0; q + 3 < index.size(); q += 4)
        for (const std::array<std::size_t, 3>& corner :
             {std::array<std::size_t, 3>{q, q + 1, q + 2}, {q, q + 2, q + 3}}) {
            std::array<std::uint32_t, 3> v = {index[corner[0]], index[corner[1]], index[corner[2]]};
            const CornerValues &a = vertices[v[0]], &b = vertices[v[1]], &c = vertices[v[2]];
            // Each half is judged alone: if corners 2 and 3 of a quad coincide, triangle 0 1 2
            // stays and 0 2 3 goes.
            if (collapsed(a, b) || collapsed(b, c) || collapsed(c, a)) continue;
            const Vec g = shapes::cross(b.position - a.position, c.position - a.position);
            const Vec n = a.normal + b.normal + c.normal;
            const double facing = dot(g, n);
            // The product of both lengths, so facing / scale is the cosine between plane normal
            // and summed corner normals, and the 1e-9 limit doesn't depend on the triangle's size.
            const double scale = std::sqrt(dot(g, g) * dot(n, n));
            const bool away =
                std::fabs(facing) > 1e-9 * scale
                    ? facing < 0
                    : dot(g, inside - (1.0 / 3) * (a.position + b.position + c.position)) < 0;
            if (away) std::swap(v[1], v[2]);
            m.triangles.insert(m.triangles.end(), v.begin(), v.end());
        }
    return m;
}

IndexedMesh transformed(const IndexedMesh& m, const Rigid& t, double scale, const Vec& shift) {
    IndexedMesh out = m;
    for (std::size_t v = 0; v < m.position.size(); ++v) {
        out.position[v] = scale * t(m.position[v]) + shift;
        out.normal[v] = t.r * m.normal[v];
    }
    for (MeshTarget& target : out.targets)
        for (std::size_t v = 0; v < m.position.size(); ++v) {
            // A difference between two points takes the rotation and the scale but no translation:
            // the moves of `t` and `shift` cancel out. Normals take the rotation alone and so keep
            // their length.
            target.position[v] = scale * (t.r * target.position[v]);
            target.normal[v] = t.r * target.normal[v];
        }
    return out;
}

} // namespace gltf_tool
