// The key maps of the three programs, in the order each program tests its keys.
#include "keys.h"
#include "motions.h"

#include <iterator>

namespace {

// Filler for rows whose action reads no slot. A Pose row must name a real slot instead: slotOf
// tests only for Piernas and takes any other record as der, so a Pose row with this value would
// change der[0].
constexpr Slot kNoSlot = {Slot::None, 0};

// findKey stops at the first row with a matching key, so a key listed twice would only ever act by
// its first row. A Step or Move row must end with its motion, since pressKey dereferences that
// pointer without a test; the other rows leave it out and get null. The space bar and 'n' share
// kSceneWalk, which lets motionsOf see them as one motion.
constexpr KeyRow kScene[] = {
    {'x', Action::Orbit, -0.2, kNoSlot, "orbit right",
     "orbit the camera around the figure to the right"},
    {'z', Action::Orbit, 0.2, kNoSlot, "orbit left",
     "orbit the camera around the figure to the left"},
    {'s', Action::Zoom, 0.4, kNoSlot, "away", "move the camera away (up to 30)"},
    {'a', Action::Zoom, -0.4, kNoSlot, "closer", "move the camera closer (down to 0.75)"},
    {'q', Action::Quit, 0, kNoSlot, "quit", "quit"},
    {' ', Action::Step, 0, kNoSlot, "step", "walk on the spot", &kSceneWalk},
    {'b', Action::Turn, 0.15, kNoSlot, "turn left",
     "turn the figure to his left; the camera turns with him"},
    {'m', Action::Turn, -0.15, kNoSlot, "turn right",
     "turn the figure to his right; the camera turns with him"},
    {'n', Action::Move, 0, kNoSlot, "walk", "walk a step forward", &kSceneWalk},
    {'h', Action::Move, 0, kNoSlot, "run", "run a step forward", &kSceneRun},
    {'j', Action::Move, 0, kNoSlot, "strike", "strike: one step of shomen uchi", &kSceneStrike},
    {'l', Action::Light, 0, kNoSlot, "lights", "extra lighting on or off"},
};

// Here 'w' flips the draw mode, and there is no 'l' row, so 'l' finds nothing and changes no state
// beyond the clamp of cerca.
constexpr KeyRow kPlain[] = {
    {'x', Action::Orbit, -0.2, kNoSlot, "orbit right",
     "orbit the camera around the figure to the right"},
    {'z', Action::Orbit, 0.2, kNoSlot, "orbit left",
     "orbit the camera around the figure to the left"},
    {'s', Action::Zoom, 0.4, kNoSlot, "away", "move the camera away (up to 30)"},
    {'a', Action::Zoom, -0.4, kNoSlot, "closer", "move the camera closer (down to 0.75)"},
    {'q', Action::Quit, 0, kNoSlot, "quit", "quit"},
    {'w', Action::Outline, 0, kNoSlot, "outlines", "outlines or filled surfaces"},
    {' ', Action::Step, 0, kNoSlot, "step", "walk on the spot", &kPlainWalk},
    {'b', Action::Turn, 0.15, kNoSlot, "turn left",
     "turn the figure to his left; the camera turns with him"},
    {'m', Action::Turn, -0.15, kNoSlot, "turn right",
     "turn the figure to his right; the camera turns with him"},
    {'n', Action::Move, 0, kNoSlot, "walk", "walk a step forward (nothing stops him at the walls)",
     &kPlainWalk},
    {'h', Action::Move, 0, kNoSlot, "run", "run a step forward", &kPlainRun},
    {'j', Action::Move, 0, kNoSlot, "strike", "strike: one step of shomen uchi", &kPlainStrike},
};

// The letters 'h', 'j', 'n' and 'm' bend a leg here, while in the other two maps they move or turn
// the figure. 'y' and 'u' only add, and pressKey sets no limit on a slot: ten presses of 'y' in a
// row raise der[0] by about 1.
constexpr KeyRow kPoser[] = {
    {'x', Action::Orbit, -0.2, kNoSlot, "circle", "circle the camera around the figure one way"},
    {'z', Action::Orbit, 0.2, kNoSlot, "circle back",
     "circle the camera around the figure the other way"},
    {'s', Action::Zoom, 0.4, kNoSlot, "away", "move the camera away (up to 30)"},
    {'a', Action::Zoom, -0.4, kNoSlot, "closer", "move the camera closer (down to 0.75)"},
    {'h', Action::Pose, 0.2, {Slot::Piernas, 0}, "thigh up", "raise the thigh of the leg at +x"},
    {'j', Action::Pose, -0.2, {Slot::Piernas, 0}, "thigh down", "lower the thigh of the leg at +x"},
    {'n',
     Action::Pose,
     0.2,
     {Slot::Piernas, 1},
     "shin forward",
     "swing the shin of that leg forward"},
    {'m', Action::Pose, -0.2, {Slot::Piernas, 1}, "shin back", "swing the shin of that leg back"},
    {'y', Action::Pose, 0.1, {Slot::Der, 0}, "arm up", "raise the sword arm's upper arm"},
    {'u', Action::Pose, 0.1, {Slot::Der, 1}, "forearm up", "raise the sword arm's forearm"},
    {'q', Action::Quit, 0, kNoSlot, "quit", "quit"},
    {'w', Action::Outline, 0, kNoSlot, "outlines", "outlines or filled surfaces"},
    {' ', Action::Step, 0, kNoSlot, "walk step",
     "one step of the walk (it sets the whole leg pose)", &kPoserWalk},
};

} // namespace

// The map points at the array above instead of copying it, and std::size takes the row count from
// the array, so an added row needs no change here.
const KeyMap kSceneKeys = {kScene, std::size(kScene)};
const KeyMap kPlainKeys = {kPlain, std::size(kPlain)};
const KeyMap kPoserKeys = {kPoser, std::size(kPoser)};

// Step, Pose, Turn and Move reach the default, and so would a new action until it gets a case of
// its own.
const char* keyGroup(Action action) {
    switch (action) {
    case Action::Orbit:
    case Action::Zoom:
    case Action::Outline:
    case Action::Light:
        return "camera";
    case Action::Quit:
        return "quit";
    default:
        return "figure";
    }
}

// The result points into the map's own rows, so it stays valid as long as they do.
const KeyRow* findKey(const KeyMap& map, unsigned char key) {
    for (std::size_t i = 0; i < map.count; ++i)
        if (map.rows[i].key == key) return &map.rows[i];
    return nullptr;
}

// keyOf turns the name back into the key; its cast to unsigned char restores codes above 127 that
// become negative as a char here.
std::string keyName(unsigned char key) {
    return key == ' ' ? "space" : std::string(1, static_cast<char>(key));
}
