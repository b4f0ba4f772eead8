// The asset's joints: each turns as the program's angles turn its limb, so that the rigid pieces
// hang from their joints unchanged, only turning about their own axis, in every key of every
// motion of every program.
#include "motion.h"
#include "rig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace gltf_tool;

double distance(const Vec& a, const Vec& b) {
    const Vec d = a - b;
    return std::sqrt(dot(d, d));
}

// The pieces of constant shape that hang from a joint: forearm, hand, sword, shin and foot.
bool rigid(const RigNode& node) {
    const std::string& n = node.name;
    const bool sided = n.size() > 2 && (n.compare(n.size() - 2, 2, ".L") == 0 ||
                                        n.compare(n.size() - 2, 2, ".R") == 0);
    const std::string part = sided ? n.substr(0, n.size() - 2) : n; // without ".L"
    for (const char* p : {"forearm", "hand", "sword", "shin", "foot"})
        if (node.piece >= 0 && (part == p || node.name == p)) return true;
    return false;
}

TEST(GltfRig, RigidPiecesOnlyTurnAboutTheirAxisUnderTheirJoint) {
    for (const Program* each : kPrograms) {
        const Program& program = *each;
        std::vector<FigurePose> shown;
        for (const auto& m : motions(program))
            for (const FigurePose& f : cycle(m, startPose(program)))
                shown.push_back(f);
        const Rig rig(program, shown);
        const RigPose first = rig.pose(startPose(program));
        int checked = 0;
        for (std::size_t n = 0; n < rig.nodes().size(); ++n) {
            const RigNode& node = rig.nodes()[n];
            if (!rigid(node)) continue;
            ++checked;
            // The swept body's axis in its node's frame, through the centres of its end rings.
            const std::vector<shapes::Corner>& c = rig.pieces()[node.piece].base;
            Vec ends[2] = {{0, 0, 0}, {0, 0, 0}};
            for (int j = 0; j < shapes::kSides; ++j) {
                ends[0] = ends[0] + (1.0 / shapes::kSides) * shapes::toVec(c[4 * j].vertex);
                ends[1] =
                    ends[1] + (1.0 / shapes::kSides) * shapes::toVec(c[72 + 4 * j + 1].vertex);
            }
            const Vec axis = shapes::unit(ends[1] - ends[0]);
            for (const FigurePose& f : shown) {
                const Rigid local = rig.pose(f).local[n];
                EXPECT_LT(distance(local.t, first.local[n].t), 1e-6)
                    << program.name << ": " << node.name << " moves on its joint";
                EXPECT_LT(distance(local.r * axis, axis), 1e-5)
                    << program.name << ": " << node.name << " turns off its axis";
            }
        }
        EXPECT_EQ(checked, program.style->feet ? 9 : 7) << program.name;
    }
}

} // namespace
