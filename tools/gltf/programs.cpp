// The three programs as the asset sees them.
#include "programs.h"

namespace gltf_tool {

// Rows are filled by position, so they must follow the field order of ProgramAsset. Each row sets
// exactly one of the last two pointers, chase or circle, and leaves the other null.
const ProgramAsset kProgramAssets[3] = {
    {"kendo_scene", &kSceneFigure, &kSceneGaits, &kSceneKeys, &kSceneStart, nullptr,
     FirstFrame::AfterAWalkStep, true, nullptr, kSceneProjection, &kSceneCamera, nullptr},
    {"kendo_plain", &kPlainFigure, &kPlainGaits, &kPlainKeys, &kPlainStart, &kStandingPose,
     FirstFrame::AsStored, true, &kPlainRoom, kPlainProjection, &kPlainCamera, nullptr},
    {"kendo_poser", &kPoserFigure, &kPoserGaits, &kPoserKeys, &kPoserStart, &kStandingPose,
     FirstFrame::AsStored, false, &kPoserRoom, kPoserProjection, nullptr, &kPoserCamera},
};

const ProgramAsset* findProgram(const std::string& name) {
    // The match is exact, including case. The result points into the static table, so callers
    // never free it.
    for (const ProgramAsset& p : kProgramAssets)
        if (name == p.name) return &p;
    return nullptr;
}

namespace {

const KeyRow* rowOf(const KeyMap& map, Action action) {
    for (std::size_t i = 0; i < map.count; ++i)
        if (map.rows[i].action == action) return &map.rows[i];
    return nullptr;
}

} // namespace

std::vector<Motion> motions(const ProgramAsset& p) {
    std::vector<Motion> out;
    const KeyRow* walk = rowOf(*p.keys, Action::Walk);
    // A program without a Walk row falls back to its Step row; if it has neither, the walk is left
    // out below.
    if (!walk) walk = rowOf(*p.keys, Action::Step);
    const struct {
        const char* name;
        const GaitConst* gait;
        const KeyRow* row;
    } all[] = {{"walk", p.gaits->walk, walk},
               {"run", p.gaits->run, rowOf(*p.keys, Action::Run)},
               {"strike", p.gaits->strike, rowOf(*p.keys, Action::Strike)}};
    for (const auto& m : all) {
        // A motion needs both a generator and a key.
        if (!m.gait || !m.row) continue;
        const bool moves = m.row->action != Action::Step;
        // A Step row's amount is not used as a distance: forward becomes 0 and the figure stays on
        // the spot.
        out.push_back({m.name, m.gait, m.row->key, moves ? m.row->amount : 0});
    }
    return out;
}

} // namespace gltf_tool
