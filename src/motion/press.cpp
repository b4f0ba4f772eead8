// Pressing a motion: the move, the step of the phase, the pose and the wrap, as the programs'
// keys do them, and the bounds rule after the frame.
#include "press.h"

#include <algorithm>
#include <cmath>

namespace {

double sign(const Motion& m) {
    return static_cast<double>(static_cast<int>(m.direction));
}

// A float phase is widened, stepped and stored back as a float; a whole phase is stepped by the
// step's whole part.
float stepped(float phase, const Motion& m) {
    if (m.wholePhase)
        return static_cast<float>(static_cast<int>(phase) +
                                  static_cast<int>(m.direction) * static_cast<int>(m.step));
    return static_cast<float>(phase + sign(m) * m.step);
}

} // namespace

float wrapped(float phase) {
    if (phase > 80) return 0;
    if (phase < 0) return 80;
    return phase;
}

FigureState press(FigureState s, const Motion& m) {
    const double d = sign(m) * m.distance;
    s.x = static_cast<float>(s.x + std::sin(static_cast<double>(s.heading)) * d);
    s.z = static_cast<float>(s.z + std::cos(static_cast<double>(s.heading)) * d);
    s.posed = stepped(s.phase, m);
    const GaitPose q = gaitPose(*m.gait, s.posed);
    s.phase = wrapped(s.posed);
    s.bob = q.svy;
    std::copy(q.piernas, q.piernas + 4, s.pose.piernas);
    if (m.gait->arms != ArmRule::None) {
        std::copy(q.der, q.der + 4, s.pose.der);
        std::copy(q.izq, q.izq + 4, s.pose.izq);
    }
    return s;
}

FigureState settle(FigureState shown, const FigureState& before, const Motion& m) {
    if (m.bounds && m.bounds(shown.x, shown.z)) {
        shown.x = before.x;
        shown.z = before.z;
    }
    return shown;
}

float cycleStart(const Motion& m) {
    return m.direction == Direction::Forward ? 0 : 80;
}

int cycleCalls(const Motion& m) {
    constexpr int kMost = 1000000; // a step too small to make a cycle stops here, never hangs
    float phase = cycleStart(m);
    int calls = 0;
    do {
        phase = stepped(phase, m);
        ++calls;
    } while (wrapped(phase) == phase && calls < kMost);
    return calls;
}
