// The swordsman's nodes, the pieces' meshes and morph targets, and the transforms of a pose.
#include "rig.h"

#include "names.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gltf_tool {

namespace {

enum Joint { Shoulder, Elbow, Wrist, Grip, Hip, Knee, kJoints };
const char* const kJointNames[kJoints] = {"shoulder", "elbow", "wrist", "grip", "hip", "knee"};
const int kJointParent[kJoints] = {-1, Shoulder, Elbow, Wrist, -1, Hip}; // -1: the root

// How a piece follows the pose: Fixed in figure space; Aligned, a swept body whose frame follows
// its two ends, on a joint; Plate and Skirt, quads in figure space whose free corners move.
enum class Follow { Fixed, Aligned, Plate, Skirt };

struct PartInfo {
    Part part;
    Follow follow;
    int joint; // Aligned: the joint it hangs from
};

const PartInfo kParts[] = {
    {Part::UpperArm, Follow::Aligned, Shoulder},
    {Part::Forearm, Follow::Aligned, Elbow},
    {Part::Hand, Follow::Aligned, Wrist},
    {Part::Sword, Follow::Aligned, Grip},
    {Part::Thigh, Follow::Aligned, Hip},
    {Part::Shin, Follow::Aligned, Knee},
    {Part::Foot, Follow::Aligned, Knee},
    {Part::HipBar, Follow::Fixed, -1},
    {Part::ShoulderPlate, Follow::Plate, -1},
    {Part::Torso, Follow::Fixed, -1},
    {Part::SkirtFront, Follow::Skirt, -1},
    {Part::SkirtBack, Follow::Skirt, -1},
    {Part::Waist, Follow::Fixed, -1},
    {Part::Scabbard, Follow::Fixed, -1},
    {Part::Helmet, Follow::Fixed, -1},
    {Part::Head, Follow::Fixed, -1},
    {Part::Crest, Follow::Fixed, -1},
};

const PartInfo& info(Part part) {
    for (const PartInfo& p : kParts)
        if (p.part == part) return p;
    throw std::logic_error("a part without its place in the rig");
}

Vec vec(const Point& p) {
    return shapes::toVec(p);
}

// The swept body's frame as a rotation: columns u, w and the unit axis (right-handed).
Mat3 bodyRotation(const Point& d) {
    const shapes::BodyFrame f = shapes::bodyFrame(d);
    return Mat3::columns(f.u, f.w, shapes::unit(vec(d)));
}

FigureShapes shapesOf(const FigureStyle& st, const FigurePose& f) {
    return figureShapes(st, f.legs, f.right, f.left);
}

std::vector<shapes::Corner> faceCorners(const Face& f) {
    std::vector<shapes::Corner> out;
    for (const Point& c : f.c)
        out.push_back({f.n, c});
    return out;
}

// The morph targets' names: what each parameter of a piece does to it.
const char* targetName(Follow f, std::size_t parameter) {
    switch (f) {
    case Follow::Aligned:
        return "length";
    case Follow::Plate:
        return parameter == 0 ? "pull back" : "rise";
    case Follow::Skirt:
        return parameter == 0 ? "sideways" : "lift";
    case Follow::Fixed:
        break;
    }
    return "";
}

void append(std::vector<shapes::Corner>& to, const std::vector<shapes::Corner>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

struct Rig::Piece {
    Part part;
    int side;
    Follow follow;
    int joint;                     // the node it hangs from
    int first, count;              // its shapes in the figure's list
    Shape shape;                   // Aligned: its body as the first frame draws it
    Vec axis;                      // Aligned: from A to B in the joint's frame, in the first frame
    Mat3 meshFrame;                // Aligned: the body frame of its mesh
    std::vector<double> low, span; // each parameter's least value shown and its range (0: fixed)
    std::vector<shapes::Corner> fixedMesh;
    Rgb colour;
};

Rig::Rig(const Program& program, const std::vector<FigurePose>& shown) : program_(program) {
    nodes_.push_back({"swordsman", -1, -1, {0, 0, 0}});
    addJoints();
    const FigurePose start = startPose(program);
    addPieces(start);
    std::vector<FigurePose> all = shown;
    all.push_back(start);
    addMeshes(all);
}

void Rig::addJoints() {
    for (int s = 0; s < 2; ++s) {
        const int side = s == 0 ? 1 : -1;
        for (int j = 0; j < kJoints; ++j) {
            joints_[s][j] = -1;
            if (j == Grip && program_.style->swordSide != side) continue;
            const int parent = kJointParent[j] < 0 ? 0 : joints_[s][kJointParent[j]];
            joints_[s][j] = static_cast<int>(nodes_.size());
            nodes_.push_back(
                {std::string(kJointNames[j]) + sideSuffix(side), parent, -1, {0, 0, 0}});
        }
    }
}

// A piece per run of shapes of one part and side, named after it, on its joint; each takes the
// colour in force where it starts.
void Rig::addPieces(const FigurePose& start) {
    const FigureShapes first = shapesOf(*program_.style, start);
    const std::vector<Rigid> atStart = joints(start);
    bool painted = false;
    Rgb now = {0, 0, 0};
    for (int i = 0; i < first.count;) {
        const Shape& s = first.at[i];
        int n = 1;
        while (i + n < first.count && first.at[i + n].part == s.part &&
               first.at[i + n].side == s.side)
            ++n;
        if (!s.paint && !painted)
            throw std::logic_error("the figure's first piece has no colour of its own");
        const PartInfo& part = info(s.part);
        Piece p{s.part, s.side, part.follow, 0, i, n, s, {}, Mat3::identity(), {}, {}, {}, {}};
        p.colour = s.paint ? s.colour : now;
        if (part.follow == Follow::Aligned) {
            p.joint = joints_[s.side > 0 ? 0 : 1][part.joint];
            p.axis = shapes::unit(atStart[p.joint].r.transposed() * (vec(s.b) - vec(s.a)));
        }
        for (int k = 0; k < n; ++k) {
            append(p.fixedMesh, shapeCorners(first.at[i + k]));
            if (first.at[i + k].paint) now = first.at[i + k].colour, painted = true;
        }
        std::string name = partName(s.part);
        if (s.side != 0 && s.part != Part::Sword) name += sideSuffix(s.side);
        // One swept body looks the same turned by a side about its axis.
        const bool round = part.follow == Follow::Aligned && n == 1 && s.kind == Shape::Body;
        nodes_.push_back(
            {name, p.joint, static_cast<int>(pieces_.size()), round ? p.axis : Vec{0, 0, 0}});
        pieces_.push_back(p);
        i += n;
    }
}

// Each parameter's range over every pose the asset holds; the base mesh at the least value of
// each, and a target for each parameter that moves: the mesh at its greatest value, the others
// at their least.
void Rig::addMeshes(const std::vector<FigurePose>& all) {
    std::vector<std::vector<double>> high(pieces_.size());
    for (const FigurePose& f : all) {
        const FigureShapes fs = shapesOf(*program_.style, f);
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            Piece& p = pieces_[i];
            const std::vector<double> v = params(p, fs);
            if (p.low.empty()) p.low = high[i] = v;
            for (std::size_t k = 0; k < v.size(); ++k) {
                p.low[k] = std::min(p.low[k], v[k]);
                high[i][k] = std::max(high[i][k], v[k]);
            }
        }
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        // A range within float rounding is no change of shape.
        for (std::size_t k = 0; k < p.low.size(); ++k) {
            const double range = high[i][k] - p.low[k];
            p.span.push_back(range > 1e-6 ? range : 0);
        }
        if (p.follow == Follow::Aligned)
            p.meshFrame = bodyRotation(shapes::toPoint(p.low[0] * p.axis));
        PieceMesh m{mesh(p, p.low), {}, p.colour};
        for (std::size_t k = 0; k < p.span.size(); ++k) {
            if (p.span[k] == 0) continue;
            std::vector<double> at = p.low;
            at[k] += p.span[k];
            const std::vector<shapes::Corner> moved = mesh(p, at);
            PieceMesh::Target t{targetName(p.follow, k), {}, {}};
            for (std::size_t v = 0; v < moved.size(); ++v) {
                t.position.push_back(vec(moved[v].vertex) - vec(m.base[v].vertex));
                t.normal.push_back(vec(moved[v].normal) - vec(m.base[v].normal));
            }
            m.targets.push_back(t);
        }
        meshes_.push_back(m);
    }
}

Rig::~Rig() = default;

double sideTurn() {
    const shapes::Angle& a = shapes::sideAngles().nearEdge[1];
    return std::atan2(a.sin, a.cos);
}

std::vector<Rigid> Rig::joints(const FigurePose& f) const {
    const FigureStyle& st = *program_.style;
    std::vector<Rigid> g(nodes_.size());
    auto set = [&](int node, const Mat3& r, const Point& at) {
        if (node >= 0) g[node] = {r, vec(at)};
    };
    for (int s = 0; s < 2; ++s) {
        const int side = s == 0 ? 1 : -1;
        const float* a = side > 0 ? f.right : f.left;
        const ArmPoints arm = armPoints(side, a, st.swordLength);
        const Mat3 forearm = aboutX(-a[1]) * aboutZ(a[3]);
        set(joints_[s][Shoulder], aboutX(-a[0]) * aboutZ(a[2]), arm.S);
        set(joints_[s][Elbow], forearm, arm.E);
        set(joints_[s][Wrist], forearm, arm.W);
        set(joints_[s][Grip], aboutX(-a[1]) * aboutY(a[3]), arm.T);
        const float thigh = f.legs[2 * s], shin = f.legs[2 * s + 1];
        const LegPoints leg = legPoints(side, thigh, shin);
        set(joints_[s][Hip], aboutX(-thigh), {static_cast<float>(side * kThighPivotX), 0, 0});
        set(joints_[s][Knee], aboutX(-shin), leg.K);
    }
    return g;
}

std::vector<double> Rig::params(const Piece& p, const FigureShapes& s) const {
    switch (p.follow) {
    case Follow::Aligned: {
        const Shape& b = s.at[p.first];
        const Vec d = vec(b.b) - vec(b.a);
        return {std::sqrt(dot(d, d))};
    }
    case Follow::Plate: {
        const PlateLift& l = s.lift[p.side > 0 ? 0 : 1];
        return {l.u, l.v};
    }
    case Follow::Skirt:
        return {s.skirt.k, s.skirt.m};
    case Follow::Fixed:
        break;
    }
    return {};
}

std::vector<shapes::Corner> Rig::mesh(const Piece& p, const std::vector<double>& v) const {
    switch (p.follow) {
    case Follow::Aligned: {
        Shape s = p.shape;
        s.a = {0, 0, 0};
        s.b = shapes::toPoint(v[0] * p.axis);
        return shapeCorners(s);
    }
    case Follow::Plate: {
        const PlateLift lift = {0, static_cast<float>(v[0]), static_cast<float>(v[1])};
        std::vector<shapes::Corner> out = faceCorners(plateBack(p.side));
        append(out, faceCorners(plateFront(p.side, lift)));
        return out;
    }
    case Follow::Skirt: {
        const Skirt sk = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        return faceCorners(p.part == Part::SkirtFront ? skirtFront(sk) : skirtBack(sk));
    }
    case Follow::Fixed:
        break;
    }
    return p.fixedMesh;
}

RigPose Rig::pose(const FigurePose& f) const {
    const FigureStyle& st = *program_.style;
    const FigureShapes fs = shapesOf(st, f);
    std::vector<Rigid> g = joints(f); // figure space; the root's stays the identity
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        const int i = nodes_[n].piece;
        if (i < 0 || pieces_[i].follow != Follow::Aligned) continue;
        const Shape& b = fs.at[pieces_[i].first];
        const Mat3 r = bodyRotation(shapes::toPoint(vec(b.b) - vec(b.a)));
        g[n] = {r * pieces_[i].meshFrame.transposed(), vec(b.a)};
    }
    RigPose out;
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        const int parent = nodes_[n].parent;
        out.local.push_back(parent < 0 ? Rigid{} : g[parent].inverse() * g[n]);
    }
    if (program_.placed) {
        const double turn = headingDegrees(f.heading) * 3.141592653589793 / 180;
        out.local[0] = {aboutY(turn), {f.x, placedHeight(st, f.y, f.bob), f.z}};
    }
    for (const Piece& p : pieces_) {
        const std::vector<double> v = params(p, fs);
        std::vector<double> w;
        for (std::size_t k = 0; k < p.span.size(); ++k)
            if (p.span[k] != 0) w.push_back((v[k] - p.low[k]) / p.span[k]);
        out.weights.push_back(w);
    }
    return out;
}

} // namespace gltf_tool
