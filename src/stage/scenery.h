// What the stages are made of, as data and no GL: kendo_scene's lamps, dojo, garden and gate, the
// plain rooms of kendo_plain and kendo_poser, and each stage's quads as they come out drawn.
#pragma once
#include "state.h"

#include <vector>

// A lamp's values; positions are given after the camera, so fixed in world space.
struct Lamp {
    int index; // light GL_LIGHT0 + index
    float position[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
};

// Lamps that are on in every frame, in the order they are set.
struct Lamps {
    const Lamp* at;
    int count;
    const Lamp* begin() const { return at; }
    const Lamp* end() const { return at + count; }
};

// The lamps a program sets in every frame: kendo_scene's.
struct Lighting {
    Lamps lamps;
};
extern const Lighting kSceneLights;

// What the extra lighting ("l") switches on: the ambient of the program's lamps raised to
// `bright`, and one lamp more, switched off again when it goes off. kendo_scene's.
struct ExtraLighting {
    float bright[4];
    Lamp lamp;
};
extern const ExtraLighting kSceneExtraLighting;

// GL's light model ambient, which no program changes: every surface gets it, times its
// material's ambient, besides each lamp's own ambient.
inline constexpr float kModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};

// The light of the programs that set none (kendo_plain, kendo_poser): GL's light 0 as it starts,
// white, from the direction (0, 0, 1, 0) given in eye space, so it turns with the camera.
inline constexpr Lamp kEyeLamp = {0, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

// A plain room: faces with a colour (or the colour in force), a normal and four corners.
struct RoomFace {
    const char* name;
    bool paint;
    float colour[3];
    float normal[3];
    Point c[4];
};
struct Room {
    const RoomFace* faces;
    int count;
};
// kendo_plain's room: the floor and four walls. kendo_poser's: the same walls, no floor. The walls
// at z = 8 and x = 8 keep their upward-leaning normals: they are lit like the floor.
extern const Room kPlainRoom, kPoserRoom;

// kendo_scene's stage: the dojo (16 by 16, floor y = -2, ceiling y = 3, open on z = -8), the
// garden beyond its open side and the gate at z = -24.5. Image slots: 0 ceiling and walls, 1
// garden ground and bank, 2 dojo floor and slopes, 3 garden walls.
constexpr int kKeepImage = -2; // leave the bound image as it is
constexpr int kNoImage = -1;   // bind texture name 0: material colour only

struct StageColour {
    bool set;
    float r, g, b;
};

// Floor, garden ground and ceiling: always filled, with texture coordinates that repeat.
struct Slab {
    const char* name;
    int slot;
    StageColour colour;
    float normal[3];
    float st[4][2];
    Point c[4];
};
extern const Slab kSlabs[3];

// Walls, slopes, water and bank: drawn through cuadri, so they follow the draw mode.
struct Panel {
    const char* name;
    int bind;
    StageColour colour;
    float normal[3];
    Point c[4];
};
extern const Panel kPanels[11];

// The gate's timbers: swept bodies pointed at their B ends, nearly straight, drawn without an
// image in one colour after the panels.
struct Timber {
    const char* name;
    Point a, b;
    float radius;
};
extern const Timber kGate[5];
struct GateShape {
    float colour[3];
    float profile, spacing, reach; // grosbig's p, q and k
};
inline constexpr GateShape kGateShape = {{0.8f, 0.5f, 0.3f}, 0.02f, 2, 0};

// A stage's quad as it comes out drawn: the colour MatC last set and the image slot bound when it
// is drawn (kNoImage: none), the normal handed to NorM, the corners in order and, with an image,
// the texture coordinate of each corner.
struct Surface {
    const char* name;
    float colour[3];
    int image;
    float normal[3];
    Point c[4];
    float st[4][2];
};
// kendo_scene's slabs then panels, in drawing order.
std::vector<Surface> stageSurfaces();
// A plain room's faces, in drawing order, none with an image.
std::vector<Surface> roomSurfaces(const Room& room);
