// Each program as one record: what it is, in words, and every record it is made of. Plain data,
// no GL: the entry files build their programs from these, and the tools (kendo_about, kendo_keys,
// kendo_gait, kendo_gltf) and the tests read the same records.
#pragma once
#include "banner.h"
#include "camera.h"
#include "keys.h"
#include "motions.h"
#include "scenery.h"
#include "start.h"
#include "style.h"

#include <string>
#include <vector>

// What a program is, in the words its README table, manual page, menu entry and web page use.
// Texts may set *words* in italics. A paragraph's {lights} is the number of lights the program
// can switch on, written out: it comes from the program's lighting record.
struct About {
    const char* title;       // a few words, for its web page's title
    const char* sentence;    // one sentence, no capital at its start, no full stop at its end
    const char* paragraph;   // one paragraph, which begins with the program's name
    const char* notes;       // what its keys do that its banner does not say
    const char* menuName;    // its menu entry's name
    const char* genericName; // and what kind of program that is
};

// What the first frame shows: the pose as start-up left it, or the pose of one walk step taken
// after the display callback is registered and before the keys are.
enum class FirstFrame { AsStored, AfterAWalkStep };

struct Program {
    const char* name;
    About about;
    const KeyMap* keys;
    const Banner* banner;
    const Start* start;
    const Pose* startPose; // stored before the first frame; null: the pose records stay at 0
    FirstFrame first;
    const ProgramMotions* motions; // what its generators espad, espad2 and shomen_uchi press
    const FigureStyle* style;
    bool placed;   // the figure at SX, SY + SVY + lift, SZ, turned to SANG; else at the origin
    bool textured; // texturing on, and cuadri's faces with texture coordinates
    Projection projection;
    const ChaseCamera* chase;   // the camera that follows the figure, or
    const CircleCamera* circle; // the one that circles the origin
    const Room* room;           // a plain room; null: kendo_scene's dojo, garden and gate
    const Lighting* lights;     // the lamps it sets; null: GL's light 0 as it starts (kEyeLamp)
    const ExtraLighting* extra; // what "l" switches on; null: no extra lighting
};

inline constexpr Program kScene = {
    "kendo_scene",
    {"the swordsman in the dojo",
     "the full program: the kendo swordsman in a textured dojo that opens onto a garden with a "
     "gate",
     "kendo_scene is an interactive 3D kendo animation. An armoured, articulated swordsman stands "
     "in a textured dojo that opens onto a garden with a gate, under {lights} lights. From the "
     "keyboard he turns, walks, runs and performs the strike *shomen uchi*, while the camera "
     "orbits and zooms around him.",
     "The space bar and \"l\" are not listed in the banner. The figure stays inside the dojo and, "
     "through its open side, the garden: a step that would leave them is drawn, then taken back.",
     "ORVANTE Kendo", "Kendo animation"},
    &kSceneKeys,
    &kSceneBanner,
    &kSceneStart,
    nullptr,
    FirstFrame::AfterAWalkStep,
    &kSceneMotions,
    &kSceneFigure,
    true,
    true,
    kSceneProjection,
    &kSceneCamera,
    nullptr,
    nullptr,
    &kSceneLights,
    &kSceneExtraLighting,
};

inline constexpr Program kPlain = {
    "kendo_plain",
    {"the untextured build",
     "the untextured build: the kendo swordsman in a plain box room, in outlines or filled "
     "surfaces",
     "kendo_plain is the untextured build of the ORVANTE kendo animation: the armoured swordsman "
     "in a plain box room, drawn in outlines or, after \"w\", in filled surfaces. He turns, walks, "
     "runs and performs the strike *shomen uchi* while the camera orbits and zooms around him.",
     "There is no extra lighting, and nothing stops the figure at the walls. The banner's lines "
     "for \"n,m\", \"h,j\" and \"y,u\" name controls this program does not have; \"y\" and \"u\" "
     "do nothing here.",
     "ORVANTE Kendo, untextured", "Kendo animation"},
    &kPlainKeys,
    &kUntexturedBanner,
    &kPlainStart,
    &kStandingPose,
    FirstFrame::AsStored,
    &kPlainMotions,
    &kPlainFigure,
    true,
    false,
    kPlainProjection,
    &kPlainCamera,
    nullptr,
    &kPlainRoom,
    nullptr,
    nullptr,
};

inline constexpr Program kPoser = {
    "kendo_poser",
    {"the posing stand",
     "the posing stand: keys bend one leg of the kendo swordsman and raise his sword arm while "
     "the camera circles him",
     "kendo_poser is the posing stand of the ORVANTE kendo animation: keys bend one leg of the "
     "armoured swordsman and raise his sword arm, while the camera circles the origin. The space "
     "bar takes one step of the walk, which sets the whole leg pose.",
     "kendo_poser prints the same banner as kendo_plain, so its lines for \"n,m\", \"h,j\" and "
     "\"y,u\" name other things; its list of keys says what they do here. \"y\" and \"u\" "
     "only raise: no key lowers the sword arm or poses the leg at -x or the other arm, and the "
     "walk on space leaves the arms as they are. \"b\" and \"l\" do nothing in this program.",
     "ORVANTE Kendo Poser", "Posing stand"},
    &kPoserKeys,
    &kUntexturedBanner,
    &kPoserStart,
    &kStandingPose,
    FirstFrame::AsStored,
    &kPoserMotions,
    &kPoserFigure,
    false,
    false,
    kPoserProjection,
    nullptr,
    &kPoserCamera,
    &kPoserRoom,
    nullptr,
    nullptr,
};

inline constexpr const Program* kPrograms[] = {&kScene, &kPlain, &kPoser};

// The one window every program opens: its size and place in pixels, and its title.
struct WindowShape {
    int width, height, x, y;
    const char* title;
};
inline constexpr WindowShape kWindow = {540, 420, 100, 100, "ORVANTE - Proyecto TX61R"};

// The program of that name, or null.
const Program* findProgram(const std::string& name);

// A motion as a key of the program presses it: the motion's record as the key presses it (on
// the spot for a key that steps it in place) and the key.
struct KeyedMotion {
    Motion motion;
    unsigned char key;
};
// The program's motions, each once, in the order its key map first names them: each pressed by
// the key that moves the figure along with it where one does, else by the key that steps it on
// the spot. kendo_gait, the glTF animations and the tests list the motions from here.
std::vector<KeyedMotion> motionsOf(const Program& p);
// The one of those named `name`, or null.
const KeyedMotion* findMotion(const std::vector<KeyedMotion>& all, const std::string& name);

// How many lights the program can switch on: its lamps (or GL's light 0, where it sets none) and
// its extra lamp.
int lightCount(const Program& p);
// The paragraph with {lights} written out as a number ("four").
std::string paragraph(const Program& p);
