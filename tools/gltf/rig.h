// The swordsman as the asset's node tree: a root that carries the placement, a node per joint and
// one per piece of the body. Each piece's mesh is made of the figure's own shapes (parts.h); a
// piece that changes shape with the pose gets morph targets, along which every vertex it draws
// moves in straight lines, so that base + sum of weight times target gives each vertex exactly.
#pragma once
#include "motion.h"
#include "parts.h"
#include "transform.h"

#include <string>
#include <vector>

namespace gltf_tool {

struct RigNode {
    std::string name;
    int parent; // -1 for the root
    int piece;  // index into Rig::pieces(), -1 for the root and the joints
    // A piece whose mesh looks the same turned about this axis (in the node's frame, of unit
    // length) by any whole number of sideTurn(); zero for every other node.
    Vec spin;
};

// A side of a swept body: the angle from one side's near edge to the next one's.
double sideTurn();

// A piece's mesh in its node's frame. The normals are those handed to NorM, not yet of unit
// length; each target moves positions and (raw) normals by the given differences.
struct PieceMesh {
    std::vector<shapes::Corner> base;
    struct Target {
        std::string name;
        std::vector<Vec> position, normal;
    };
    std::vector<Target> targets;
    Rgb colour; // MatC's colour in force while the piece is drawn
};

// Every node's transform relative to its parent, and every piece's morph weights.
struct RigPose {
    std::vector<Rigid> local;
    std::vector<std::vector<double>> weights; // per piece, one per target
};

class Rig {
  public:
    // `shown`: every pose the asset holds, whose range each morph target must cover.
    Rig(const Program& program, const std::vector<FigurePose>& shown);
    ~Rig();

    const std::vector<RigNode>& nodes() const { return nodes_; }
    const std::vector<PieceMesh>& pieces() const { return meshes_; }
    RigPose pose(const FigurePose& f) const;

  private:
    struct Piece; // how a piece follows the pose
    const Program& program_;
    std::vector<RigNode> nodes_;
    std::vector<Piece> pieces_;
    std::vector<PieceMesh> meshes_;
    int joints_[2][6]; // per side: shoulder, elbow, wrist, grip, hip, knee; node index or -1

    void addJoints();
    void addPieces(const FigurePose& start);
    void addMeshes(const std::vector<FigurePose>& all);
    std::vector<Rigid> joints(const FigurePose& f) const;
    std::vector<double> params(const Piece& p, const FigureShapes& s) const;
    std::vector<shapes::Corner> mesh(const Piece& p, const std::vector<double>& params) const;
};

} // namespace gltf_tool
