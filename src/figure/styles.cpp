// The three builds' swordsmen as data: colours, pieces drawn, sword arm and length, plate lift.
#include "style.h"

namespace {

constexpr Paint each(float r, float g, float b) {
    return {Paint::Each, {r, g, b}, Part::UpperArm};
}
constexpr Paint first(float r, float g, float b) {
    return {Paint::First, {r, g, b}, Part::UpperArm};
}
// In the colour of the part `from`, which no piece between it and this one changes.
constexpr Paint as(Part from) {
    return {Paint::Kept, {0, 0, 0}, from};
}
// For a part the style does not draw.
constexpr Paint none() {
    return {Paint::None, {0, 0, 0}, Part::UpperArm};
}

} // namespace

const FigureStyle kSceneFigure = {
    each(0.3f, 0.3f, 0.35f),   // upperArm
    each(0.35f, 0.3f, 0.3f),   // forearm
    each(0.8f, 0.6f, 0.4f),    // hand
    each(0.6f, 0.7f, 0.9f),    // sword
    -1,                        // swordSide
    1.7f,                      // swordLength
    1,                         // swordSpacing
    each(0.3f, 0.3f, 0.4f),    // thigh
    each(0.25f, 0.25f, 0.3f),  // shin
    0.08f,                     // shinOvershoot
    true,                      // feet
    each(0.35f, 0.25f, 0.15f), // hip
    0.2f,                      // hipX
    0.2f,                      // hipRadius
    each(0.6f, 0.4f, 0),       // plates
    true,                      // platesLift
    each(0.45f, 0.35f, 0.25f), // torso
    true,                      // lowerArmour
    each(0.55f, 0.4f, 0.3f),   // skirt
    each(0.5f, 0.35f, 0.3f),   // waist
    each(0.2f, 0.2f, 0.5f),    // scabbard
    each(0.3f, 0.3f, 0.35f),   // helmet
    each(0.8f, 0.6f, 0.4f),    // head
    each(0.8f, 0.5f, 0.2f),    // crest
    0.1,                       // lift
};

// One leg colour for legs and hip bar; the helmet in the torso's colour.
const FigureStyle kPlainFigure = {
    each(0.35f, 0.3f, 0.3f),   // upperArm
    each(0.3f, 0.3f, 0.35f),   // forearm
    each(0.8f, 0.7f, 0.6f),    // hand
    each(0.6f, 0.7f, 0.9f),    // sword
    -1,                        // swordSide
    2,                         // swordLength
    0.6f,                      // swordSpacing
    first(0.25f, 0.25f, 0.3f), // thigh
    as(Part::Thigh),           // shin
    0.15f,                     // shinOvershoot
    false,                     // feet
    as(Part::Thigh),           // hip
    0.18f,                     // hipX
    0.12f,                     // hipRadius
    each(0.6f, 0.5f, 0),       // plates
    false,                     // platesLift
    each(0.3f, 0.3f, 0.35f),   // torso
    false,                     // lowerArmour
    none(),                    // skirt
    none(),                    // waist
    none(),                    // scabbard
    as(Part::Torso),           // helmet
    each(0.8f, 0.7f, 0.6f),    // head
    each(0.5f, 0.2f, 0),       // crest
    0,                         // lift
};

// One colour from the der upper arm through the hip bar; the sword is in the der hand.
const FigureStyle kPoserFigure = {
    first(0.2f, 0.6f, 0.8f), // upperArm
    as(Part::UpperArm),      // forearm
    as(Part::UpperArm),      // hand
    as(Part::UpperArm),      // sword
    1,                       // swordSide
    2,                       // swordLength
    0.6f,                    // swordSpacing
    as(Part::UpperArm),      // thigh
    as(Part::UpperArm),      // shin
    0.15f,                   // shinOvershoot
    false,                   // feet
    as(Part::UpperArm),      // hip
    0.18f,                   // hipX
    0.12f,                   // hipRadius
    each(0.4f, 0.3f, 0),     // plates
    false,                   // platesLift
    each(0.3f, 0.3f, 0.35f), // torso
    false,                   // lowerArmour
    none(),                  // skirt
    none(),                  // waist
    none(),                  // scabbard
    as(Part::Torso),         // helmet
    each(0.5f, 0.45f, 0.4f), // head
    each(0.6f, 0.2f, 0),     // crest
    0,                       // lift: never placed
};
