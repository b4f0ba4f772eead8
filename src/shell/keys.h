// The keys of the three programs as data, and how a key press acts on the scene state. Each
// program's especial looks its key up in its own map and hands the row to the actions it has.
#pragma once
#include "press.h"

#include <cstddef>
#include <string>

enum class Action {
    Orbit,   // r += amount: the camera circles
    Zoom,    // cerca += amount (clamped after the key)
    Quit,    // the program ends with status 0
    Step,    // one press of the row's motion on the spot: its step, no move (the space bar's walk)
    Pose,    // one pose slot += amount
    Outline, // wiref = -wiref: outlines or filled surfaces
    Turn,    // SANG += amount
    Move,    // one press of the row's motion: along the heading, then its step (press.h)
    Light,   // luz = -luz: kendo_scene's extra lighting
};

// A slot of a pose record, for Action::Pose.
struct Slot {
    enum Record { None, Piernas, Der } record;
    int index;
};

struct KeyRow {
    unsigned char key; // as typed; keys are case-sensitive, ' ' is the space bar
    Action action;
    double amount; // angle (radians) or distance (world units) added, where the action adds one
    Slot slot;
    const char* word;               // a word or two beside the key on its button, for a finger
    const char* does;               // what the key does, in the words of the key lists users read
    const Motion* motion = nullptr; // what a press of Step or Move does: the motion's record
};

struct KeyMap {
    const KeyRow* rows;
    std::size_t count;
};

extern const KeyMap kSceneKeys, kPlainKeys, kPoserKeys;

// What a key acts on, for a keypad that groups its keys: "camera" (the view and how it is drawn),
// "figure" or "quit".
const char* keyGroup(Action action);

// A key held down repeats as the X server repeats it by default (measured with `xset q` and by
// holding a key on a program's window): the first repeat after delayMs, then perSecond a second.
struct KeyRepeat {
    int delayMs;
    int perSecond;
};
inline constexpr KeyRepeat kHeldKey = {660, 25};

// The row of `key` in `map`, or null for a key that does nothing.
const KeyRow* findKey(const KeyMap& map, unsigned char key);
// "space" for the space bar, the character itself otherwise.
std::string keyName(unsigned char key);

// What the keys read and write, as plain values; the programs keep it in their globals (state.h,
// placed.h, poser.h, scene.h), kendo_gltf stands its asset after a key script with it.
struct SceneState {
    float r, cerca; // the camera's angle and distance
    int wiref;      // draw mode: -1 filled faces, 1 outlines
    int luz;        // kendo_scene's extra lighting, -1 off
    FigureState figure;
};

// One key as the program handles it. `shown` is the state its frame shows: the row's action
// (none for a key without a row), then cerca kept within 0.75 to 30. `after` is the state it
// leaves for the next key: a motion's press taken back where it left the motion's bounds
// (settle). `quit`: the key ends the program, and changes nothing.
struct KeyPress {
    SceneState shown, after;
    bool quit;
};
KeyPress pressKey(const KeyMap& map, const SceneState& s, unsigned char key);
