// The motions' keys, and pressing them one by one as the programs' keys do (press.h).
#include "motion.h"

#include <algorithm>

namespace gltf_tool {

namespace {

// The program's state before a press, and the figure's pose after it.
FigureState stateOf(const FigurePose& f, float phase) {
    FigureState s{phase, f.x, f.z, f.heading, f.bob, {}, phase};
    std::copy(f.legs, f.legs + 4, s.pose.piernas);
    std::copy(f.right, f.right + 4, s.pose.der);
    std::copy(f.left, f.left + 4, s.pose.izq);
    return s;
}

FigurePose poseOf(const FigureState& s, FigurePose f) {
    std::copy(s.pose.piernas, s.pose.piernas + 4, f.legs);
    std::copy(s.pose.der, s.pose.der + 4, f.right);
    std::copy(s.pose.izq, s.pose.izq + 4, f.left);
    f.x = s.x, f.z = s.z, f.heading = s.heading, f.bob = s.bob;
    return f;
}

} // namespace

FigurePose startPose(const Program& p) {
    FigurePose f{};
    if (p.startPose) {
        std::copy(p.startPose->piernas, p.startPose->piernas + 4, f.legs);
        std::copy(p.startPose->der, p.startPose->der + 4, f.right);
        std::copy(p.startPose->izq, p.startPose->izq + 4, f.left);
    }
    if (p.first == FirstFrame::AfterAWalkStep)
        f = poseOf(press(stateOf(f, p.start->phase), onTheSpot(*p.motions->walk)), f);
    return f;
}

std::vector<FigurePose> cycle(const Program& p, const Motion& m) {
    const FigurePose from = startPose(p);
    FigurePose f{};
    std::copy(from.right, from.right + 4, f.right);
    std::copy(from.left, from.left + 4, f.left);
    FigureState s = stateOf(f, cycleStart(m.pressed));
    std::vector<FigurePose> out;
    for (int n = 0; n <= cycleCalls(m.pressed); ++n) { // a cycle, and the next cycle's first
        const FigureState shown = press(s, m.pressed);
        out.push_back(poseOf(shown, f));
        s = settle(shown, s, m.pressed);
    }
    return out;
}

std::vector<Motion> motions(const Program& p) {
    std::vector<Motion> out;
    for (const KeyedMotion& k : motionsOf(p))
        out.push_back({k.motion.name, k.motion, k.key,
                       static_cast<int>(k.motion.direction) * k.motion.distance});
    return out;
}

} // namespace gltf_tool
