// The motions' tracks.
#include "animation.h"

#include "asset.h"

#include <cmath>

namespace gltf_tool {

namespace {

// Finds which nodes ever leave the first frame, then writes a motion's keys as glTF samplers and
// channels. moving looks at the poses of all motions together and addAnimation takes its result,
// so a node that moves in one motion gets a channel in each. The channels of an animation share
// one list of times. rotations chains every key to the one before it, with alike choosing among
// turns that look the same, so that interpolation between keys takes the short way.
bool differ(const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6) return true;
    return false;
}

// For unit quaternions this is the cosine of half the angle between the two turns, whatever their
// signs: 1 for the same turn, about 0.87 for turns 60 degrees apart.
double alike(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
}

// A node's rotation at each key, each the shorter way from the one before (q and -q are the same
// turn). A round piece's own turn about its axis is the program's arithmetic (its body's frame
// swings where its direction passes one the frame is taken against); its mesh looks the same
// turned by any whole number of sides, so each key takes the whole sides that turn it least
// from the key before, the first from the first frame.
std::vector<float> rotations(const std::vector<Rigid>& at, const Rigid& rest, const Vec& spin) {
    std::vector<float> out;
    std::array<double, 4> last = quaternion(rest.r);
    // A zero spin means the node has no axis to turn about unseen; the search below is skipped and
    // the posed turn stands.
    const bool round = dot(spin, spin) > 0;
    for (const Rigid& k : at) {
        std::array<double, 4> q = quaternion(k.r);
        // Side 0 is q itself, so the search starts at 1. Each candidate is made from k.r, not from
        // the best so far, and the extra turn stands on the right so that it acts in the mesh's
        // own frame.
        for (int side = 1; round && side < shapes::kSides; ++side) {
            const std::array<double, 4> turned =
                quaternion(k.r * aboutAxis(spin, side * sideTurn()));
            if (alike(turned, last) > alike(q, last)) q = turned;
        }
        // alike ignores the sign, so it is settled after the side is chosen.
        if (q[0] * last[0] + q[1] * last[1] + q[2] * last[2] + q[3] * last[3] < 0)
            for (double& c : q)
                c = -c;
        for (double c : q)
            out.push_back(static_cast<float>(c));
        // Kept after the flip, so the next key is compared with what was written.
        last = q;
    }
    return out;
}

} // namespace

Moving moving(const RigPose& rest, const std::vector<std::vector<RigPose>>& all) {
    const std::size_t n = rest.local.size();
    Moving m{std::vector<bool>(n), std::vector<bool>(n)};
    for (const auto& poses : all)
        for (const RigPose& p : poses)
            for (std::size_t i = 0; i < n; ++i) {
                const Vec &t = p.local[i].t, &t0 = rest.local[i].t;
                const double a[3] = {t.x, t.y, t.z}, b[3] = {t0.x, t0.y, t0.z};
                m.translation[i] = m.translation[i] || differ(a, b, 3);
                const std::array<double, 4> q = quaternion(p.local[i].r);
                const std::array<double, 4> q0 = quaternion(rest.local[i].r);
                m.rotation[i] = m.rotation[i] || differ(q.data(), q0.data(), 4);
            }
    return m;
}

void addAnimation(Builder& b, const Rig& rig, const Motion& m, const std::vector<RigPose>& keys,
                  const RigPose& rest, const Moving& mov, const FigureNodes& fig, bool inPlace) {
    Document& d = b.doc();
    std::vector<float> times;
    for (std::size_t k = 0; k < keys.size(); ++k)
        times.push_back(static_cast<float>(k / kPressesPerSecond));
    const int input = d.floats(times, "SCALAR", true, kNoTarget);
    Json samplers = Json::array(), channels = Json::array();
    auto channel = [&](int node, const char* path, const std::vector<float>& values,
                       const char* type) {
        // The channel refers to its sampler by the array's present size, so it has to be pushed
        // before the sampler; the other way round the index would be one too high.
        channels.push_back(
            {{"sampler", samplers.size()}, {"target", {{"node", node}, {"path", path}}}});
        samplers.push_back({{"input", input},
                            {"interpolation", "LINEAR"},
                            {"output", d.floats(values, type, false, kNoTarget)}});
    };
    const std::vector<RigNode>& nodes = rig.nodes();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        std::vector<Rigid> at;
        for (const RigPose& k : keys) {
            Rigid local = k.local[n];
            // The height stays, so the figure still rises and sinks. This is done in the program's
            // units, before placedLocal applies the asset's scale and place.
            if (inPlace && nodes[n].parent < 0) local.t.x = local.t.z = 0;
            at.push_back(placedLocal(rig, n, local, b.place()));
        }
        if (mov.translation[n]) {
            std::vector<float> v;
            for (const Rigid& t : at)
                push(v, t.t);
            channel(fig.node[n], "translation", v, "VEC3");
        }
        if (mov.rotation[n])
            channel(fig.node[n], "rotation", rotations(at, rest.local[n], nodes[n].spin), "VEC4");
        const int piece = nodes[n].piece;
        if (fig.skinned < 0 && piece >= 0 && !rig.pieces()[piece].targets.empty()) {
            std::vector<float> v;
            for (const RigPose& k : keys)
                for (double w : k.weights[piece])
                    v.push_back(static_cast<float>(w));
            channel(fig.node[n], "weights", v, "SCALAR");
        }
    }
    // The single mesh has the targets of all pieces in piece order, so each key's weights are laid
    // out the same way: pieces with 1 and 2 targets give three values a key.
    if (fig.skinned >= 0 && !fig.firstWeight.empty()) {
        std::vector<float> v;
        for (const RigPose& k : keys)
            for (const std::vector<double>& piece : k.weights)
                for (double w : piece)
                    v.push_back(static_cast<float>(w));
        // firstWeight has an entry even for a piece without targets, so there may be no values at
        // all.
        if (!v.empty()) channel(fig.skinned, "weights", v, "SCALAR");
    }
    Json extras = {{"key", keyName(m.key)},
                   {"presses", keys.size() - 1},
                   {"pressesPerSecond", kPressesPerSecond},
                   {"forward", b.place().scale * m.forward}};
    if (inPlace) {
        // Measured on the keys as passed in, since the root's travel was removed only from the
        // copies above. It needs at least one key and the root at node 0.
        const Vec travel = b.place().scale * (keys.back().local[0].t - keys.front().local[0].t);
        extras["travelPerCycle"] = {travel.x, 0.0, travel.z};
    }
    d.add("animations",
          {{"name", m.name}, {"samplers", samplers}, {"channels", channels}, {"extras", extras}});
}

} // namespace gltf_tool
