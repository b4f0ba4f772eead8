// A piece's quads as an indexed triangle mesh: corners that agree (position, normal, texture
// coordinate and every morph target, within float rounding of the program's arithmetic) become
// one vertex; each quad is two triangles along its first and third corner, each wound to face the
// way its corners' normals point; a triangle with two corners at one place in every shape the
// piece takes (the tip of a cone, a closed end) covers nothing and is left out.
#pragma once
#include "shapes.h"
#include "transform.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gltf_tool {

// Corners closer than this in position, and in normal, texture coordinate and morph targets,
// are one corner computed twice: float rounding, and the seam where a swept body's or a tube's
// last side ends 1.5e-5 radians beyond its first side's start (the side angles are accumulated
// in steps of 1.0472), which moves the corners there by 3e-6 and turns their normals by up to
// 3e-5. The closest distinct corners of a piece, on the tiny last ring of a body (radius
// R sin 3.1415), lie 4e-5 apart, their normals far apart.
constexpr double kSamePosition = 1e-5, kSameValue = 1e-4;

struct MeshTarget {
    std::string name;
    std::vector<Vec> position, normal; // per vertex, the differences from the base
};

struct IndexedMesh {
    std::vector<Vec> position, normal;          // normals of unit length
    std::vector<std::array<float, 2>> texCoord; // empty, or one per vertex
    std::vector<MeshTarget> targets;
    std::vector<std::uint32_t> triangles; // three vertex indices each
};

// `corners`: every four one quad, the normals as handed to NorM (any length). `targets` move
// corner i's position and raw normal by position[i] and normal[i]. `st`: two floats per corner,
// or null. A triangle whose plane holds its normals (no side faces them) faces `inside`.
IndexedMesh indexedMesh(const std::vector<shapes::Corner>& corners,
                        const std::vector<MeshTarget>& targets, const std::vector<float>* st,
                        const Vec& inside);

// The mesh with every position and normal taken through `t` (targets too), then its positions
// scaled by `scale` and moved by `shift`.
IndexedMesh transformed(const IndexedMesh& m, const Rigid& t, double scale, const Vec& shift);

} // namespace gltf_tool
