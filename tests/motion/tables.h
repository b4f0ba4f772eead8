// Expected poses of the generators, one row per call, to four decimals (angles in radians), and
// the calls to the wrap as the gait constants give them.
#pragma once
#include <cmath>
#include <limits>
#include <vector>

constexpr double kUnlisted = std::numeric_limits<double>::quiet_NaN();
constexpr double kTol = 6e-5; // four decimals and a hair

struct PoseRow {
    double phase; // after the advance, before the wrap
    double e, svy, L;
    double piernas[4];
    double der[2], izq[2]; // slots 0 and 1, kUnlisted where the generator holds them fixed
};

// clang-format off
inline const std::vector<PoseRow> kWalkRows = {
    {1.3,  0.5254,  0.0054, kUnlisted, {-0.3125, -0.7137,  0.3747,  0.3697}, {0.6107, kUnlisted}, {0.7286, kUnlisted}},
    {10,   6.1783,  0.0091, kUnlisted, {-0.1657, -0.7542,  0.2775,  0.2182}, {0.6076, kUnlisted}, {0.7348, kUnlisted}},
    {20,   19.9939, 0.0050, kUnlisted, { 0.2092, -0.8373,  0.0385, -0.1533}, {0.6000, kUnlisted}, {0.7500, kUnlisted}},
    {30,   33.8216, 0.0009, kUnlisted, { 0.3322,  0.0089, -0.2103, -0.5348}, {0.5924, kUnlisted}, {0.7652, kUnlisted}},
    {41.3, 40.5374, 0.0054, kUnlisted, { 0.3745,  0.3693, -0.3122, -0.7138}, {0.5893, kUnlisted}, {0.7714, kUnlisted}},
    {60,   59.9817, 0.0050, kUnlisted, { 0.0387, -0.1530,  0.2088, -0.8372}, {0.6000, kUnlisted}, {0.7500, kUnlisted}},
    {80.3, 80.1444, 0.0051, kUnlisted, {-0.3286, -0.7137,  0.3813,  0.3799}, {0.6109, kUnlisted}, {0.7278, kUnlisted}},
};

inline const std::vector<PoseRow> kRunRows = {
    {2.2,  0.6905,  0.0222, kUnlisted, {-0.6522, -0.8628,  0.6741,  0.6711}, { 0.7437, 2.4155}, {-0.0362, 0.9989}},
    {10,   5.5414,  0.0353, kUnlisted, {-0.4436, -0.9080,  0.5089,  0.4847}, { 0.5820, 2.1729}, { 0.0608, 1.0871}},
    {20,   19.9929, 0.0201, kUnlisted, { 0.2439, -0.9769,  0.0177, -0.0695}, { 0.1002, 1.4504}, { 0.3499, 1.3499}},
    {42.2, 40.7038, 0.0221, kUnlisted, { 0.6737,  0.6706, -0.6516, -0.8629}, {-0.5432, 0.4852}, { 0.7359, 1.7008}},
    {70,   74.4585, 0.0046, kUnlisted, {-0.4847, -0.6350,  0.5669,  0.2285}, { 0.5820, 2.1729}, { 0.0608, 1.0871}},
    {81.4, 80.4556, 0.0213, kUnlisted, {-0.6969, -0.8733,  0.6822,  0.6802}, { 0.7515, 2.4272}, {-0.0591, 0.9781}},
};

inline const std::vector<PoseRow> kStrikeRows = {
    {3,  0.1097,  0.0081,  0.0046, {-0.6270, -1.0664, 0.6961,  0.6949}, {0.4046, 1.0569}, {0.5546, 1.2569}},
    {20, 19.9898, 0.0080,  0.8369, {-0.1398, -1.1862, 0.3927,  0.1747}, {1.2369, 2.3054}, {1.3869, 2.5054}},
    {43, 40.1278, 0.0081,  1.6800, {-0.0019, -0.0033, 0.0712, -0.3688}, {2.0800, 3.5700}, {2.2300, 3.7700}},
    {51, 44.7050, 0.0134,  1.9005, {-0.0714, -0.1227, 0.1800, -0.3998}, {2.3005, 3.9007}, {2.4505, 4.1007}},
    {60, 59.9695, 0.0081,  1.0484, {-0.3048, -0.5225, 0.5575, -0.4883}, {1.4484, 2.6226}, {1.5984, 2.8226}},
    {81, 80.0443, 0.0080, -0.0722, {-0.6303, -1.0669, 0.6971,  0.6966}, {0.3278, 0.9416}, {0.4778, 1.1416}},
};

inline const std::vector<PoseRow> kPlainRunRows = {
    {2.2,  0.4748,  0.0215, kUnlisted, {-0.6362, -1.0826,  0.6820,  0.6768}, { 0.7508, 2.4263}, {-0.0405, 0.9950}},
    {10,   4.9045,  0.0339, kUnlisted, {-0.4575, -1.0006,  0.5363,  0.4829}, { 0.6032, 2.2048}, { 0.0481, 1.0755}},
    {20,   19.9918, 0.0201, kUnlisted, { 0.1741, -0.6979,  0.0439, -0.1741}, { 0.1003, 1.4504}, { 0.3498, 1.3499}},
    {42.2, 40.4901, 0.0215, kUnlisted, { 0.6815,  0.6761, -0.6356, -1.0824}, {-0.5503, 0.4745}, { 0.7402, 1.7047}},
    {81.4, 80.3207, 0.0209, kUnlisted, {-0.6667, -1.1063,  0.6871,  0.6836}, { 0.7560, 2.4340}, {-0.0564, 0.9805}},
};

// No bob and no arms in this walk.
inline const std::vector<PoseRow> kPoserWalkRows = {
    {1,  0.4025,  kUnlisted, kUnlisted, {-0.4978, -0.8949,  0.5477,  0.5438}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {10, 6.1783,  kUnlisted, kUnlisted, {-0.2971, -0.8857,  0.3976,  0.3383}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {20, 19.9939, kUnlisted, kUnlisted, { 0.2091, -0.8374,  0.0385, -0.1533}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {30, 33.8216, kUnlisted, kUnlisted, { 0.4503,  0.1269, -0.3369, -0.6614}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {40, 40.0122, kUnlisted, kUnlisted, { 0.5579,  0.5578, -0.5110, -0.8952}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {60, 59.9817, kUnlisted, kUnlisted, { 0.0389, -0.1529,  0.2087, -0.8374}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {80, 80.0244, kUnlisted, kUnlisted, {-0.5121, -0.8961,  0.5576,  0.5573}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
    {81, 80.4266, kUnlisted, kUnlisted, {-0.5236, -0.9115,  0.5470,  0.5430}, {kUnlisted, kUnlisted}, {kUnlisted, kUnlisted}},
};
// clang-format on

// The phase a generator leaves behind after the call of a row.
inline double phaseAfter(const PoseRow& row) {
    return row.phase > 80 ? 0 : row.phase;
}

// The call that wraps the phase when a motion steps it from `from` by `step` a call, forward
// (direction 1) or backward (-1): the first that carries it out of 0 to 80. Exact where no
// multiple of the step lies within rounding of the room left.
inline int wrapCall(double step, double from, int direction = 1) {
    const double room = direction > 0 ? 80 - from : from;
    return static_cast<int>(std::floor(room / step)) + 1;
}
