// The motions' keys, and stepping a generator press by press, as the programs' keys do.
#include "motion.h"

#include <algorithm>
#include <cmath>

namespace gltf_tool {

namespace {

// What a generator step writes: every record and the bob, or (a whole-number phase) the legs.
void store(FigurePose& f, const GaitPose& q, bool legsOnly) {
    std::copy(q.piernas, q.piernas + 4, f.legs);
    if (legsOnly) return;
    std::copy(q.der, q.der + 4, f.right);
    std::copy(q.izq, q.izq + 4, f.left);
    f.bob = q.svy;
}

// One press: the move along the heading, x then z, each in double stored as a float; then the
// step. Returns true when the step wrapped the phase.
template <class Phase> bool press(FigurePose& f, Phase& phase, const Motion& m, bool legsOnly) {
    f.x = static_cast<float>(f.x + std::sin(static_cast<double>(f.heading)) * m.forward);
    f.z = static_cast<float>(f.z + std::cos(static_cast<double>(f.heading)) * m.forward);
    phase = advancePhase(phase, *m.gait);
    store(f, gaitPose(*m.gait, phase), legsOnly);
    wrapPhase(phase);
    return phase == 0;
}

template <class Phase> std::vector<FigurePose> run(FigurePose f, const Motion& m, bool legsOnly) {
    std::vector<FigurePose> out;
    Phase phase = 0;
    bool wrapped = false;
    while (!wrapped) {
        wrapped = press(f, phase, m, legsOnly);
        out.push_back(f);
    }
    press(f, phase, m, legsOnly); // the first press of the next cycle
    out.push_back(f);
    return out;
}

} // namespace

FigurePose startPose(const Program& p) {
    FigurePose f{};
    if (p.startPose) {
        std::copy(p.startPose->piernas, p.startPose->piernas + 4, f.legs);
        std::copy(p.startPose->der, p.startPose->der + 4, f.right);
        std::copy(p.startPose->izq, p.startPose->izq + 4, f.left);
    }
    if (p.first == FirstFrame::AfterAWalkStep) {
        const Motion spot = {"walk", p.gaits->walk, ' ', 0};
        if (p.gaits->wholePhase) {
            int phase = static_cast<int>(p.start->phase);
            press(f, phase, spot, true);
        } else {
            float phase = p.start->phase;
            press(f, phase, spot, false);
        }
    }
    return f;
}

std::vector<FigurePose> cycle(const Program& p, const Motion& m) {
    const FigurePose from = startPose(p);
    FigurePose f{};
    std::copy(from.right, from.right + 4, f.right);
    std::copy(from.left, from.left + 4, f.left);
    return p.gaits->wholePhase ? run<int>(f, m, true) : run<float>(f, m, false);
}

namespace {

const KeyRow* rowOf(const KeyMap& map, Action action) {
    for (std::size_t i = 0; i < map.count; ++i)
        if (map.rows[i].action == action) return &map.rows[i];
    return nullptr;
}

} // namespace

std::vector<Motion> motions(const Program& p) {
    std::vector<Motion> out;
    const KeyRow* walk = rowOf(*p.keys, Action::Walk);
    if (!walk) walk = rowOf(*p.keys, Action::Step);
    const struct {
        const char* name;
        const GaitConst* gait;
        const KeyRow* row;
    } all[] = {{"walk", p.gaits->walk, walk},
               {"run", p.gaits->run, rowOf(*p.keys, Action::Run)},
               {"strike", p.gaits->strike, rowOf(*p.keys, Action::Strike)}};
    for (const auto& m : all) {
        if (!m.gait || !m.row) continue;
        const bool moves = m.row->action != Action::Step;
        out.push_back({m.name, m.gait, m.row->key, moves ? m.row->amount : 0});
    }
    return out;
}

} // namespace gltf_tool
