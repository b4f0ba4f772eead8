// The stages' data: kendo_scene's lamps, dojo, garden and gate, and the plain rooms.
#include "scenery.h"

#include "shapes.h"

#include <algorithm>
#include <iterator>

namespace {

// light, position, ambient, diffuse, specular
const Lamp kSceneLamps[] = {
    {0, {6, 3, -9, 1}, {0.1f, 0.1f, 0.2f, 1}, {0.5f, 0.6f, 0.8f, 1}, {1, 1, 1, 1}},
    {1, {-7.9f, -1.9f, 7.5f, 0}, {0.1f, 0.05f, 0, 1}, {0.4f, 0.2f, 0, 1}, {0.5f, 0.3f, 0, 1}},
    {2, {-19, 5, -24, 1}, {0.1f, 0.05f, 0, 1}, {0.3f, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 1, 1}},
};

} // namespace

// The count comes from the table itself, so a lamp added to kSceneLamps is set in every frame
// without another edit. Its index must differ from the extra lamp's 3, because setLights disables
// that light whenever the extra lighting is off.
const Lighting kSceneLights = {{kSceneLamps, static_cast<int>(std::size(kSceneLamps))}};

// While luz is 1, the first row replaces the ambient of every lamp in kSceneLights; the extra lamp
// keeps its own ambient.
const ExtraLighting kSceneExtraLighting = {
    {0.6f, 0.6f, 0.7f, 1},
    {3, {5, 1, -20, 1}, {0.1f, 0.05f, 0, 1}, {0.3f, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 1, 1}},
};

namespace {

// Order matters twice here. The floor must stay first, since kPoserRoom skips it by position, and
// a face with paint false takes the colour of the face before it: "wall -x" comes out in the 0.1,
// 0.15, 0.1 of "wall -z".
const RoomFace kFaces[5] = {
    {"floor",
     true,
     {0.4f, 0.3f, 0},
     {0, 1, 0},
     {{-8, -2, -8}, {8, -2, -8}, {8, -2, 8}, {-8, -2, 8}}},
    {"wall -z",
     true,
     {0.1f, 0.15f, 0.1f},
     {0, 0, 1},
     {{-8, 2, -8}, {8, 2, -8}, {8, -2, -8}, {-8, -2, -8}}},
    {"wall -x", false, {}, {1, 0, 0}, {{-8, 2, -8}, {-8, 2, 8}, {-8, -2, 8}, {-8, -2, -8}}},
    {"wall +z",
     true,
     {0.15f, 0.1f, 0.1f},
     {0, 1, 0},
     {{8, 2, 8}, {-8, 2, 8}, {-8, -2, 8}, {8, -2, 8}}},
    {"wall +x", false, {}, {-1, 1, 0}, {{8, 2, 8}, {8, 2, -8}, {8, -2, -8}, {8, -2, 8}}},
};

} // namespace

const Room kPlainRoom = {kFaces, 5};
// Starts at the second face, which sets its own colour, so this room needs nothing from the
// skipped floor.
const Room kPoserRoom = {kFaces + 1, 4};

// Texture coordinates above 1 repeat the image: the garden ground's run to 3 along x and 2 along
// z, so it shows three times over 40 units and twice over 17. The ceiling stays last because the
// first panels keep its image.
const Slab kSlabs[3] = {
    {"dojo floor",
     2,
     {true, 0.4f, 0.75f, 0.65f},
     {0, 1, 0},
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {{-8, -2, -8}, {8, -2, -8}, {8, -2, 8}, {-8, -2, 8}}},
    {"garden ground",
     1,
     {true, 0.65f, 0.6f, 0.4f},
     {0, 1, 0},
     {{0, 0}, {3, 0}, {3, 2}, {0, 2}},
     {{20, -2, -8}, {-20, -2, -8}, {-20, -2, -25}, {20, -2, -25}}},
    {"dojo ceiling",
     0,
     {true, 0.6f, 0.7f, 0.4f},
     {0, -1, 0},
     {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
     {{-8, 3, -8}, {8, 3, -8}, {8, 3, 8}, {-8, 3, 8}}},
};

// A kKeepImage entry depends on the nearest earlier one that binds: "slope -x" gets slot 2 from
// "slope +x", "garden wall -z" slot 3, "bank end" slot 1. Moving or inserting an entry can change
// the image of those after it.
const Panel kPanels[11] = {
    // The dojo walls keep the ceiling's image; one colour for all four.
    {"dojo wall -x",
     kKeepImage,
     {true, 0.6f, 0.6f, 0.4f},
     {1, 0, 0},
     {{-8, 6, 8}, {-8, -2, 8}, {-8, -2, -8}, {-8, 6, -8}}},
    {"dojo wall +z",
     kKeepImage,
     {false, 0, 0, 0},
     {0, 0, -1},
     {{-8, 6, 8}, {-8, -2, 8}, {8, -2, 8}, {8, 6, 8}}},
    {"dojo wall +x",
     kKeepImage,
     {false, 0, 0, 0},
     {-1, 0, 0},
     {{8, 6, -8}, {8, -2, -8}, {8, -2, 8}, {8, 6, 8}}},
    {"dojo wall over the open side",
     kKeepImage,
     {false, 0, 0, 0},
     {0, 0, -1},
     {{8, 6, -8}, {8, 3, -8}, {-8, 3, -8}, {-8, 6, -8}}},
    // Slopes outside the side walls.
    {"slope +x",
     2,
     {true, 0.3f, 0.7f, 0.55f},
     {0, 1, -1},
     {{20, -2, -8}, {8, -2, -8}, {8, 6, 0}, {20, 2, 0}}},
    {"slope -x",
     kKeepImage,
     {true, 0.5f, 0.7f, 0.5f},
     {0, 1, -2},
     {{-25, -2, -8}, {-8, -2, -8}, {-8, 7, 0}, {-25, 9, 0}}},
    // Garden walls.
    {"garden wall -x",
     3,
     {true, 0.6f, 0.6f, 0.5f},
     {1, 0, 0},
     {{-20, -2, -25}, {-20, 4, -25}, {-20, 4, -4}, {-20, -2, -4}}},
    {"garden wall -z",
     kKeepImage,
     {true, 0.65f, 0.65f, 0.55f},
     {0, 0, 1},
     {{-20, -2, -25}, {-20, 8, -25}, {20, 8, -25}, {20, -2, -25}}},
    // Water channel, then the bank beyond it.
    {"water channel",
     kNoImage,
     {true, 0, 0.2f, 0.25f},
     {0, 1, 0},
     {{20, -4, -32}, {26, -4, -32}, {26, -4, 12}, {20, -4, 12}}},
    {"bank",
     1,
     {true, 0.1f, 0.4f, 0.35f},
     {-1, 1, 0},
     {{25, -5, -28}, {35, 10, -28}, {35, 8, 8}, {25, -5, 8}}},
    {"bank end",
     kKeepImage,
     {true, 0.08f, 0.3f, 0.25f},
     {-1, 1, 1},
     {{35, 10, -28}, {15, 6, -32}, {15, -5, -32}, {35, -5, -28}}},
};

// The strut runs down from y = 5 to y = 3, the heights of the two beams, so moving a beam means
// changing the strut too.
const Timber kGate[5] = {
    {"gate post -x", {-2.5f, -2, -24.5f}, {-2.5f, 6.5f, -24.5f}, 0.5f},
    {"gate post +x", {2.5f, -2, -24.5f}, {2.5f, 6.5f, -24.5f}, 0.4f},
    {"gate beam, lower", {4, 3, -24.5f}, {-4, 3, -24.5f}, 0.4f},
    {"gate beam, upper", {5, 5, -24.5f}, {-5, 5, -24.5f}, 0.4f},
    {"gate strut", {0, 5, -24.5f}, {0, 3, -24.5f}, 0.3f},
};

namespace {

// The colour and image in force as the stage is drawn.
struct InForce {
    float colour[3] = {0, 0, 0};
    int image = kNoImage;

    // Updates the running state and returns a copy of it with the face's geometry, so call it once
    // for each face, in drawing order. The texture coordinates stay zero until the caller fills
    // them.
    Surface take(const char* name, const StageColour& c, int bind, const float normal[3],
                 const Point corners[4]) {
        if (c.set) colour[0] = c.r, colour[1] = c.g, colour[2] = c.b;
        if (bind != kKeepImage) image = bind;
        Surface s{name, {colour[0], colour[1], colour[2]}, image, {}, {}, {}};
        std::copy(normal, normal + 3, s.normal);
        std::copy(corners, corners + 4, s.c);
        return s;
    }
};

} // namespace

// One InForce spans both loops, which is how the first dojo wall inherits slot 0 from the ceiling.
std::vector<Surface> stageSurfaces() {
    std::vector<Surface> out;
    InForce now;
    for (const Slab& s : kSlabs) {
        out.push_back(now.take(s.name, s.colour, s.slot, s.normal, s.c));
        // Copies the four coordinate pairs as eight consecutive floats.
        std::copy(&s.st[0][0], &s.st[0][0] + 8, &out.back().st[0][0]);
    }
    for (const Panel& p : kPanels) {
        out.push_back(now.take(p.name, p.colour, p.bind, p.normal, p.c));
        // Every panel gets the same coordinates, even the water channel, whose image is kNoImage.
        std::copy(&shapes::kQuadTexCoords[0][0], &shapes::kQuadTexCoords[0][0] + 8,
                  &out.back().st[0][0]);
    }
    return out;
}

std::vector<Surface> roomSurfaces(const Room& room) {
    std::vector<Surface> out;
    InForce now;
    for (int i = 0; i < room.count; ++i) {
        const RoomFace& f = room.faces[i];
        // An unpainted face passes set as false, so its zero colour is ignored, as drawRoom skips
        // MatC for it.
        out.push_back(now.take(f.name, {f.paint, f.colour[0], f.colour[1], f.colour[2]}, kNoImage,
                               f.normal, f.c));
    }
    return out;
}
