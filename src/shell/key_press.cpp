// A key's action on the scene state as plain values.
#include "keys.h"

namespace {

// Every addition is made in double and stored as a float.
float added(float v, double amount) {
    return static_cast<float>(v + amount);
}

// The pointer leads into the caller's Pose, so writing through it changes that pose; the index is
// used as given, without a range test.
float* slotOf(Pose& p, Slot s) {
    return s.record == Slot::Piernas ? &p.piernas[s.index] : &p.der[s.index];
}

} // namespace

KeyPress pressKey(const KeyMap& map, const SceneState& s, unsigned char key) {
    // Both states start as copies of s, so the early return for Quit hands them back untouched,
    // without even the clamp.
    KeyPress out{s, s, false};
    SceneState& n = out.shown;
    // A key without a row skips the switch but still goes through the clamp below.
    if (const KeyRow* k = findKey(map, key)) switch (k->action) {
        case Action::Orbit:
            n.r = added(n.r, k->amount);
            break;
        case Action::Zoom:
            n.cerca = added(n.cerca, k->amount);
            break;
        case Action::Quit:
            out.quit = true;
            return out;
        case Action::Step:
            n.figure = press(n.figure, onTheSpot(*k->motion));
            break;
        case Action::Pose:
            *slotOf(n.figure.pose, k->slot) = added(*slotOf(n.figure.pose, k->slot), k->amount);
            break;
        case Action::Outline:
            n.wiref = -n.wiref;
            break;
        case Action::Turn:
            n.figure.heading = added(n.figure.heading, k->amount);
            break;
        case Action::Move:
            n.figure = press(n.figure, *k->motion);
            break;
        case Action::Light:
            n.luz = -n.luz;
            break;
        }
    // With cerca at 1, 'a' gives 0.6 and the clamp stores 0.75; at 30, 's' gives 30.4 and 30 is
    // stored.
    if (n.cerca < 0.75) n.cerca = 0.75f;
    if (n.cerca > 30) n.cerca = 30;
    // Copied after the clamp, so both states agree on cerca; settle then replaces only the figure
    // in `after`, and `shown` keeps the press as made.
    out.after = n;
    if (const KeyRow* k = findKey(map, key); k && k->motion)
        out.after.figure = settle(n.figure, s.figure, *k->motion);
    return out;
}
