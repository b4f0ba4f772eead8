// The motions' keys, and pressing them one by one as the programs' keys do (keys.h, press.h).
#include "motion.h"

#include "key_script.h"

#include <algorithm>
#include <stdexcept>

namespace gltf_tool {

namespace {

// The program's state before a press.
FigureState stateOf(const FigurePose& f, float phase) {
    // The phase goes in twice, as the first and the last field, just as startState does it. The
    // height f.y has no place in the state and is dropped.
    FigureState s{phase, f.x, f.z, f.heading, f.bob, {}, phase};
    std::copy(f.legs, f.legs + 4, s.pose.piernas);
    std::copy(f.right, f.right + 4, s.pose.der);
    std::copy(f.left, f.left + 4, s.pose.izq);
    return s;
}

} // namespace

FigurePose poseOf(const FigureState& s) {
    // Zeroing matters for y, which the state doesn't hold and nothing below sets.
    FigurePose f{};
    std::copy(s.pose.piernas, s.pose.piernas + 4, f.legs);
    std::copy(s.pose.der, s.pose.der + 4, f.right);
    std::copy(s.pose.izq, s.pose.izq + 4, f.left);
    f.x = s.x, f.z = s.z, f.heading = s.heading, f.bob = s.bob;
    return f;
}

SceneState startState(const Program& p) {
    const Start& st = *p.start;
    SceneState s{st.r, st.cerca, st.wiref, st.luz, {st.phase, 0, 0, 0, 0, {}, st.phase}};
    // Must come before the walk step, which starts from the stored pose.
    if (p.startPose) s.figure.pose = *p.startPose;
    if (p.first == FirstFrame::AfterAWalkStep)
        s.figure = press(s.figure, onTheSpot(*p.motions->walk));
    return s;
}

SceneState afterKeys(const Program& p, const std::string& script) {
    // Two states run side by side: `shown` is the frame on display, `next` the state the following
    // key acts on. They can differ after a press.
    SceneState shown = startState(p), next = shown;
    for (const std::string& name : keyScript(script)) {
        const int key = keyOf(name);
        if (key < 0) throw std::invalid_argument("no key " + name + " in the key script");
        const KeyPress k = pressKey(*p.keys, next, static_cast<unsigned char>(key));
        // A quitting key leaves the last frame as the result, and the names after it are never
        // looked up.
        if (k.quit) break;
        shown = k.shown; // what the window shows until the next key
        next = k.after;
    }
    return shown;
}

FigurePose startPose(const Program& p) {
    return poseOf(startState(p).figure);
}

std::vector<FigurePose> cycle(const Motion& m, const FigurePose& from) {
    // Only the arms are taken over; legs, place and heading start at zero.
    FigurePose f{};
    std::copy(from.right, from.right + 4, f.right);
    std::copy(from.left, from.left + 4, f.left);
    FigureState s = stateOf(f, cycleStart(m.pressed));
    std::vector<FigurePose> out;
    // The bound is inclusive: if cycleCalls gives 12, the result has 13 poses.
    for (int n = 0; n <= cycleCalls(m.pressed); ++n) { // a cycle, and the next cycle's first
        const FigureState shown = press(s, m.pressed);
        out.push_back(poseOf(shown));
        // The pose was recorded before settling, so the list holds what is shown, not the state
        // carried into the next press.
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
