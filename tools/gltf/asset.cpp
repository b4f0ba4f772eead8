// The asset: figure, stage, lamps, camera and animations, placed as the options say.
#include "asset.h"

#include "animation.h"
#include "asset_figure.h"
#include "asset_stage.h"
#include "parts.h"

#include <algorithm>
#include <cmath>

namespace gltf_tool {

namespace {

// How tall the figure stands in the pose, in the program's units: from the lowest to the
// highest corner he draws, his sword left out.
double figureHeight(const Program& p, const FigurePose& f) {
    const FigureShapes s = figureShapes(*p.style, f.legs, f.right, f.left);
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < s.count; ++i) {
        if (s.at[i].part == Part::Sword) continue;
        for (const shapes::Corner& c : shapeCorners(s.at[i]))
            lo = std::min(lo, double(c.vertex.y)), hi = std::max(hi, double(c.vertex.y));
    }
    return hi - lo;
}

Placement placement(const Program& p, const AssetOptions& o) {
    Placement out;
    if (o.height > 0) out.scale = o.height / figureHeight(p, startPose(p));
    if (o.floor) out.lift = -out.scale * floorHeight(p);
    return out;
}

} // namespace

Document buildAsset(const Program& p, const AssetOptions& o) {
    // The first frame as the program's window shows it after the key script (none: at start).
    const SceneState view = afterKeys(p, o.keys);
    const FigurePose start = poseOf(view.figure);
    const std::vector<Motion> all = motions(p);
    std::vector<std::vector<FigurePose>> cycles;
    std::vector<FigurePose> shown = {start};
    for (const Motion& m : all) {
        cycles.push_back(cycle(m, start));
        shown.insert(shown.end(), cycles.back().begin(), cycles.back().end());
    }
    const Rig rig(p, shown);
    const RigPose rest = rig.pose(start);
    std::vector<std::vector<RigPose>> keys;
    for (const std::vector<FigurePose>& c : cycles) {
        keys.emplace_back();
        for (const FigurePose& f : c)
            keys.back().push_back(rig.pose(f));
    }

    Builder b(p, placement(p, o));
    const FigureNodes figure = o.skin ? addSkinnedFigure(b, rig, rest) : addFigure(b, rig, rest);
    Json scene = {{"name", p.name}, {"nodes", figure.roots}};
    if (o.stage) {
        scene["nodes"].push_back(addStage(b, p));
        for (int lamp : addLamps(b, p))
            scene["nodes"].push_back(lamp);
        scene["nodes"].push_back(addCamera(b, p, start, {view.r, view.cerca}));
    }
    const Moving mov = moving(rest, keys);
    for (std::size_t i = 0; i < all.size(); ++i)
        addAnimation(b, rig, all[i], keys[i], rest, mov, figure, o.inPlace);
    Document& d = b.doc();
    d.json()["scene"] = 0;
    d.add("scenes", scene);
    if (o.height > 0 || o.floor || o.inPlace)
        d.json()["asset"]["extras"] = {{"metresPerUnit", b.place().scale},
                                       {"floor", o.floor ? 0.0 : b.place().scale * floorHeight(p)}};
    return b.finish();
}

} // namespace gltf_tool
