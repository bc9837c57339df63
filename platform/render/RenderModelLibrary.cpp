// The shape-built models. Each builder lays out parts around the model's
// feet; the main colour (parts marked tintable) can be replaced per use.
// Figures are rigged: every part names the joint it rides on and that
// joint's pivot, so the animator's parameters can pose them.
#include "platform/render/RenderModelLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/trigonometric.hpp>

namespace hl {
namespace {

using Parts = std::vector<ModelPart>;

// size is measured along the shape's own axes before rotation (degrees), and offset is the part's
// centre. Long shapes stand along y, so a rotation of 90 about x lays them along z, and 90 about z
// lays them along x. main marks the part as tintable.
ModelPart P(ModelShape shape, glm::vec3 size, glm::vec3 offset, glm::vec4 colour, bool main = true,
            glm::vec3 rotation = {0, 0, 0}) {
  ModelPart p;
  p.shape = shape;
  p.size = size;
  p.offset = offset;
  p.colour = colour;
  p.rotation = rotation;
  p.tintable = main;
  return p;
}

// The part on a joint with its pivot.
ModelPart On(ModelPart p, ModelJoint joint, glm::vec3 pivot) {
  p.joint = joint;
  p.pivot = pivot;
  return p;
}

// Gives a part a second colour and the pattern that mixes it in; the part's first colour, joint
// and tint flag stay as they were.
ModelPart Coated(ModelPart p, ModelCoat coat, glm::vec4 second, float scale = 1.0f) {
  p.coat = coat;
  p.colour2 = second;
  p.patternScale = scale;
  return p;
}

constexpr ModelShape kBox = ModelShape::Box;
constexpr ModelShape kSphere = ModelShape::Sphere;
constexpr ModelShape kCapsule = ModelShape::Capsule;
constexpr ModelShape kCylinder = ModelShape::Cylinder;
constexpr ModelShape kPlane = ModelShape::Plane;
constexpr ModelShape kTaper = ModelShape::Taper;

const glm::vec4 kDark{0.08f, 0.08f, 0.09f, 1.0f};
const glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 1.0f};
const glm::vec4 kGlass{0.35f, 0.5f, 0.62f, 1.0f};
const glm::vec4 kChrome{0.72f, 0.74f, 0.76f, 1.0f};

// ---- dogs ----------------------------------------------------------------

enum class Ears { Pointed, Cropped, Floppy, Small };
// Picks a case in Dog's tail switch, which sets length, width, pitch and coat.
enum class Tail { Bushy, Docked, Feathered, Thin };

// The measurements and colours that Dog turns into parts. kBreeds fills this by position, so
// reordering or inserting a field means changing all four rows with it.
struct Breed {
  glm::vec4 coat, second;
  ModelCoat pattern;
  float patternScale;
  float legLength;   // hip height
  // Width of a foreleg; hind legs are made 1.15 times as wide.
  float legWidth;
  float bodyWidth, bodyLength, bodyDepth;
  // Both are factors, not metres: headSize scales the head and what sits on it, and muzzleLength
  // scales the muzzle's 0.2 on top of that.
  float headSize, muzzleLength;
  Ears ears;
  Tail tail;
  // Ears are built as untintable parts, so they keep this colour when the coat is replaced.
  glm::vec4 earColour;
};

// Four breeds a player tells apart by outline as much as by colour: a tan
// shepherd with a black saddle and tall ears, a sleek black-and-tan
// pinscher on long legs with a docked tail, a stocky golden retriever with
// floppy ears and a feathered tail, a white spotted dog with a thin tail.
const Breed kBreeds[4] = {
    {{0.66f, 0.45f, 0.24f, 1}, {0.1f, 0.08f, 0.07f, 1}, ModelCoat::Saddle, 1.0f, 0.40f, 0.085f, 0.33f, 0.95f, 0.38f,
     1.0f, 1.1f, Ears::Pointed, Tail::Bushy, {0.12f, 0.09f, 0.07f, 1}},
    {{0.11f, 0.09f, 0.085f, 1}, {0.62f, 0.36f, 0.16f, 1}, ModelCoat::Points, 1.0f, 0.48f, 0.07f, 0.27f, 0.9f, 0.34f,
     0.92f, 1.2f, Ears::Cropped, Tail::Docked, {0.11f, 0.09f, 0.085f, 1}},
    {{0.86f, 0.63f, 0.3f, 1}, {0.95f, 0.8f, 0.52f, 1}, ModelCoat::Fur, 1.0f, 0.36f, 0.095f, 0.4f, 0.92f, 0.42f,
     1.12f, 0.95f, Ears::Floppy, Tail::Feathered, {0.74f, 0.5f, 0.22f, 1}},
    {{0.95f, 0.94f, 0.9f, 1}, {0.08f, 0.07f, 0.07f, 1}, ModelCoat::Spots, 1.0f, 0.42f, 0.075f, 0.3f, 0.92f, 0.36f,
     0.96f, 1.05f, Ears::Small, Tail::Thin, {0.12f, 0.1f, 0.1f, 1}},
};

// Lays out a standing dog in metres with its paws at y = 0, its nose towards +z and its left side
// at +x. Everything is measured from the hip height and the head size, and parts of one joint
// share one pivot so that they turn as a single piece.
Parts Dog(const Breed& b) {
  Parts p;
  auto coat = [&](ModelPart part, float scale = 1.0f) { return Coated(part, b.pattern, b.second, b.patternScale * scale); };
  const float hip = b.legLength;
  // For the first breed this is 0.40 + 0.38 * 0.32, about 0.52. The belly then lies near 0.33,
  // below the hips at 0.40, so the tops of the legs are buried in the torso and no gap shows when
  // they swing.
  const float body = hip + b.bodyDepth * 0.32f;  // the torso's centre line
  const float half = b.bodyLength * 0.5f;
  const glm::vec3 torsoPivot{0, hip, 0};
  // Torso, chest and haunches.
  p.push_back(On(coat(P(kCapsule, {b.bodyWidth, b.bodyLength, b.bodyDepth}, {0, body, 0}, b.coat, true, {90, 0, 0})),
                 ModelJoint::Torso, torsoPivot));
  p.push_back(On(coat(P(kSphere, {b.bodyWidth * 1.1f, b.bodyDepth * 1.25f, b.bodyDepth * 1.2f},
                        {0, body - 0.01f, half * 0.55f}, b.coat)),
                 ModelJoint::Torso, torsoPivot));
  for (float x : {-1.0f, 1.0f})
    p.push_back(On(coat(P(kSphere, {b.bodyWidth * 0.5f, b.bodyDepth * 0.95f, b.bodyDepth * 0.95f},
                          {x * b.bodyWidth * 0.28f, body - 0.02f, -half * 0.55f}, b.coat)),
                   ModelJoint::Torso, torsoPivot));
  // Neck and head turn about the top of the chest.
  const float hs = b.headSize;
  // The pivot of all Head parts. Moving it shifts the neck, the head and the collar together,
  // because their offsets are measured from it or from headAt.
  const glm::vec3 neckBase{0, body + 0.06f, half * 0.62f};
  const glm::vec3 headAt{0, body + 0.3f * hs, half * 0.62f + 0.2f * hs};
  // Centred midway between the two points and tipped 38 degrees forward, close to the line from
  // the chest to the head (about 40 degrees at head size 1).
  p.push_back(On(coat(P(kCapsule, {0.17f * hs, 0.36f * hs, 0.2f * hs}, (neckBase + headAt) * 0.5f, b.coat, true, {38, 0, 0})),
                 ModelJoint::Head, neckBase));
  p.push_back(On(coat(P(kSphere, {0.25f * hs, 0.23f * hs, 0.27f * hs}, headAt, b.coat)), ModelJoint::Head, neckBase));
  const float ml = 0.2f * hs * b.muzzleLength;
  // The muzzle's nominal back end lies 0.1 * hs ahead of the head's centre, inside the skull's
  // half depth of 0.135 * hs, so the two stay joined whatever the muzzle length.
  glm::vec3 muzzleAt = headAt + glm::vec3{0, -0.04f * hs, 0.1f * hs + ml * 0.5f};
  p.push_back(On(coat(P(kCapsule, {0.13f * hs, ml + 0.06f, 0.11f * hs}, muzzleAt, b.coat, true, {90, 0, 0})),
                 ModelJoint::Head, neckBase));
  p.push_back(On(P(kSphere, {0.065f * hs, 0.05f * hs, 0.05f * hs}, muzzleAt + glm::vec3{0, 0.03f * hs, ml * 0.5f + 0.02f},
                   kDark, false),
                 ModelJoint::Head, neckBase));
  // The mouth's inside shows when the jaw drops.
  p.push_back(On(P(kSphere, {0.09f * hs, 0.04f * hs, ml}, muzzleAt + glm::vec3{0, -0.04f * hs, 0.0f},
                   {0.45f, 0.12f, 0.14f, 1}, false),
                 ModelJoint::Head, neckBase));
  // The jaw's pivot sits below and a little ahead of the head's centre, near the muzzle's back
  // end. The lower jaw and the tongue share it, so they drop together and uncover the mouth's
  // inside, which stays with the head.
  const glm::vec3 hinge = headAt + glm::vec3{0, -0.07f * hs, 0.06f * hs};
  p.push_back(On(coat(P(kCapsule, {0.1f * hs, ml + 0.02f, 0.055f * hs}, muzzleAt + glm::vec3{0, -0.065f * hs, -0.01f},
                        b.coat, true, {90, 0, 0})),
                 ModelJoint::Jaw, hinge));
  p.push_back(On(P(kSphere, {0.05f * hs, 0.012f, ml * 0.7f}, muzzleAt + glm::vec3{0, -0.045f * hs, 0.0f},
                   {0.85f, 0.35f, 0.4f, 1}, false),
                 ModelJoint::Jaw, hinge));  // tongue
  // x is the side: 1 for the dog's left, -1 for its right. It mirrors both positions and tilt
  // angles, so one set of numbers serves both eyes and both ears.
  for (float x : {-1.0f, 1.0f}) {
    p.push_back(On(P(kSphere, {0.045f * hs, 0.045f * hs, 0.03f * hs},
                     headAt + glm::vec3{x * 0.072f * hs, 0.035f * hs, 0.118f * hs}, kDark, false),
                   ModelJoint::Head, neckBase));
    glm::vec3 earBase = headAt + glm::vec3{x * 0.085f * hs, 0.09f * hs, -0.02f * hs};
    // A taper has its narrow end at the bottom, so standing ears are turned by about 180 degrees
    // to put the tip on top. Taking x * 14 off that leans each tip outward. Hanging ears are
    // flattened spheres centred below earBase, with their lower ends swung outward.
    switch (b.ears) {
      case Ears::Pointed:
        p.push_back(On(P(kTaper, {0.1f * hs, 0.17f * hs, 0.04f * hs}, earBase + glm::vec3{x * 0.02f, 0.08f * hs, 0},
                         b.earColour, false, {0, 0, 180 - x * 14}),
                       ModelJoint::Head, neckBase));
        break;
      case Ears::Cropped:
        p.push_back(On(P(kTaper, {0.07f * hs, 0.2f * hs, 0.03f * hs}, earBase + glm::vec3{0, 0.1f * hs, 0},
                         b.earColour, false, {0, 0, 180 - x * 6}),
                       ModelJoint::Head, neckBase));
        break;
      case Ears::Floppy:
        p.push_back(On(P(kSphere, {0.05f * hs, 0.2f * hs, 0.12f * hs}, earBase + glm::vec3{x * 0.055f * hs, -0.09f * hs, 0},
                         b.earColour, false, {0, 0, x * 14}),
                       ModelJoint::Head, neckBase));
        break;
      case Ears::Small:
        p.push_back(On(P(kSphere, {0.045f * hs, 0.12f * hs, 0.09f * hs}, earBase + glm::vec3{x * 0.05f * hs, -0.03f * hs, 0},
                         b.earColour, false, {0, 0, x * 30}),
                       ModelJoint::Head, neckBase));
        break;
    }
  }
  // Collar with its tag.
  p.push_back(On(P(kCylinder, {0.2f * hs, 0.045f, 0.23f * hs}, neckBase + glm::vec3{0, 0.07f, 0.05f},
                   {0.12f, 0.28f, 0.8f, 1}, false, {38, 0, 0}),
                 ModelJoint::Head, neckBase));
  p.push_back(On(P(kSphere, {0.04f, 0.04f, 0.015f}, neckBase + glm::vec3{0, 0.02f, 0.14f * hs},
                   {0.95f, 0.78f, 0.2f, 1}, false),
                 ModelJoint::Head, neckBase));
  // Legs: thigh and shin on hip and knee, with a paw.
  const float upper = hip * 0.52f, lower = hip - upper;
  // The order carries meaning in the loop below: the first two are front legs and even entries are
  // on the left (+x). Both arrays must keep the same order, or a shin would ride on another leg's
  // knee.
  const ModelJoint legs[4] = {ModelJoint::LegFL, ModelJoint::LegFR, ModelJoint::LegBL, ModelJoint::LegBR};
  const ModelJoint knees[4] = {ModelJoint::KneeFL, ModelJoint::KneeFR, ModelJoint::KneeBL, ModelJoint::KneeBR};
  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    float x = (i % 2 == 0 ? 1.0f : -1.0f) * b.bodyWidth * 0.3f;
    float z = front ? half * 0.58f : -half * 0.58f;
    float w = b.legWidth * (front ? 1.0f : 1.15f);
    // With a hip height of 0.40 the thigh takes 0.208, which puts the knee at y = 0.192.
    glm::vec3 hipAt{x, hip, z}, knee{x, hip - upper, z};
    // The thigh is 0.04 longer than the distance from hip to knee, so it reaches 0.02 past each
    // pivot and the leg stays closed when it bends.
    p.push_back(On(coat(P(kTaper, {w * 1.35f, upper + 0.04f, w * 1.5f}, {x, hip - upper * 0.5f, z}, b.coat)), legs[i], hipAt));
    // The shin likewise overruns the knee: for a lower leg of 0.192 it spans y = 0.005 to 0.247.
    p.push_back(On(coat(P(kTaper, {w * 1.15f, lower + 0.05f, w * 1.1f}, {x, lower * 0.5f + 0.03f, z}, b.coat)), knees[i], knee));
    // The paw is 0.07 high and centred at 0.035, so it rests on the ground. It has no joint of its
    // own and follows the knee.
    p.push_back(On(coat(P(kSphere, {w * 1.25f, 0.07f, w * 1.7f}, {x, 0.035f, z + 0.02f},
                          b.pattern == ModelCoat::Points ? b.second : b.coat, true)),
                   knees[i], knee));
  }
  // Tails point back from the rump: a taper lies with its broad end at the
  // rump, so its axis is turned to point away from the tip.
  const glm::vec3 rump{0, body + 0.04f, -half * 0.95f};
  // pitch is in degrees from hanging straight down: 0 is down, 90 level behind, 180 straight up.
  // It sets both the direction of the tip and the part's rotation, which must agree for the broad
  // end to stay on the rump.
  auto tail = [&](float length, float width, float pitch, ModelCoat coatKind) {
    float rad = glm::radians(pitch);
    glm::vec3 dir{0, -std::cos(rad), -std::sin(rad)};  // from the rump to the tip
    // The centre goes half a length along dir, which leaves the broad end at the rump, where the
    // Tail joint pivots.
    ModelPart t = P(kTaper, {width, length, width}, rump + dir * (length * 0.5f), b.coat, true, {pitch, 0, 0});
    t = Coated(t, coatKind, b.second, b.patternScale);
    p.push_back(On(t, ModelJoint::Tail, rump));
  };
  switch (b.tail) {
    case Tail::Bushy: tail(0.46f, 0.12f, 58, b.pattern); break;           // hanging low
    case Tail::Docked: tail(0.12f, 0.06f, 160, ModelCoat::None); break;    // a short stub held up
    case Tail::Feathered: tail(0.44f, 0.13f, 100, ModelCoat::Fur); break;  // held level
    case Tail::Thin: tail(0.42f, 0.05f, 132, ModelCoat::None); break;      // curving up
  }
  return p;
}

// ---- people --------------------------------------------------------------

enum class Role { Police, Criminal, Civilian };

// Lays out a standing person in metres, shoes at y = 0, facing +z with the left side at +x. The
// skeleton is the same for the three roles; role changes trousers, sleeves, headgear and the
// officer's extras. Shirt parts are the tintable ones, so skin, hair and trousers keep their
// colours.
Parts Person(Role role, glm::vec4 shirt) {
  Parts p;
  const glm::vec4 trousers = role == Role::Police     ? glm::vec4{0.08f, 0.1f, 0.2f, 1}
                             : role == Role::Criminal ? glm::vec4{0.2f, 0.22f, 0.28f, 1}
                                                      : glm::vec4{0.42f, 0.35f, 0.26f, 1};
  const glm::vec4 shoes{0.12f, 0.1f, 0.09f, 1};
  const glm::vec4 hair{0.22f, 0.14f, 0.08f, 1};
  // Legs: thigh, shin, shoe.
  for (float x : {-1.0f, 1.0f}) {
    // A person's two legs use the joints of a dog's hind legs; the front leg joints stay without
    // parts here.
    ModelJoint leg = x > 0 ? ModelJoint::LegBL : ModelJoint::LegBR;
    ModelJoint knee = x > 0 ? ModelJoint::KneeBL : ModelJoint::KneeBR;
    glm::vec3 hip{x * 0.1f, 0.9f, 0}, kneeAt{x * 0.1f, 0.47f, 0};
    // The thigh spans y = 0.44 to 0.92, past both the hip at 0.9 and the knee at 0.47, so the
    // joints stay covered when the leg swings.
    p.push_back(On(P(kTaper, {0.17f, 0.48f, 0.19f}, {x * 0.1f, 0.68f, 0}, trousers, false), leg, hip));
    p.push_back(On(P(kTaper, {0.13f, 0.44f, 0.14f}, {x * 0.1f, 0.26f, 0}, trousers, false), knee, kneeAt));
    p.push_back(On(P(kSphere, {0.12f, 0.09f, 0.26f}, {x * 0.1f, 0.045f, 0.05f}, shoes, false), knee, kneeAt));
  }
  // Hips and chest share this pivot, so the upper body leans as one piece.
  const glm::vec3 waist{0, 0.95f, 0};
  p.push_back(On(P(kSphere, {0.36f, 0.24f, 0.23f}, {0, 0.94f, 0}, trousers, false), ModelJoint::Torso, waist));
  p.push_back(On(P(kCapsule, {0.44f, 0.64f, 0.26f}, {0, 1.24f, 0}, shirt), ModelJoint::Torso, waist));
  if (role == Role::Police) {
    p.push_back(On(P(kCylinder, {0.39f, 0.07f, 0.25f}, {0, 1.0f, 0}, {0.05f, 0.05f, 0.05f, 1}, false), ModelJoint::Torso, waist));
    p.push_back(On(P(kBox, {0.07f, 0.06f, 0.02f}, {0, 1.0f, 0.125f}, {0.85f, 0.75f, 0.3f, 1}, false), ModelJoint::Torso, waist));
    p.push_back(On(P(kBox, {0.07f, 0.08f, 0.02f}, {0.1f, 1.36f, 0.13f}, {0.95f, 0.8f, 0.25f, 1}, false), ModelJoint::Torso, waist));
    p.push_back(On(P(kBox, {0.05f, 0.18f, 0.02f}, {0, 1.3f, 0.13f}, {0.7f, 0.72f, 0.8f, 1}, false), ModelJoint::Torso, waist));  // tie
  }
  // Head, neck and face.
  const glm::vec3 neck{0, 1.52f, 0};
  // The centre of the head, from which the face and headgear are placed. The pivot is neck, 0.2
  // lower, so nodding swings the whole head and does not spin it about its own middle.
  const glm::vec3 head{0, 1.72f, 0};
  p.push_back(On(P(kCylinder, {0.11f, 0.12f, 0.11f}, {0, 1.56f, 0}, kSkin, false), ModelJoint::Head, neck));
  p.push_back(On(P(kSphere, {0.23f, 0.28f, 0.25f}, head, kSkin, false), ModelJoint::Head, neck));
  for (float x : {-1.0f, 1.0f}) {
    // The face reaches 0.125 ahead of the head's centre. Features sit at about z = 0.112 so that
    // they are half sunk into it and still show.
    p.push_back(On(P(kSphere, {0.04f, 0.045f, 0.03f}, head + glm::vec3{x * 0.052f, 0.03f, 0.112f}, kDark, false),
                   ModelJoint::Head, neck));
    p.push_back(On(P(kBox, {0.065f, 0.015f, 0.02f}, head + glm::vec3{x * 0.052f, 0.07f, 0.112f}, hair, false),
                   ModelJoint::Head, neck));
  }
  p.push_back(On(P(kSphere, {0.04f, 0.06f, 0.05f}, head + glm::vec3{0, -0.005f, 0.125f}, {0.85f, 0.64f, 0.52f, 1}, false),
                 ModelJoint::Head, neck));
  p.push_back(On(P(kBox, {0.07f, 0.014f, 0.02f}, head + glm::vec3{0, -0.07f, 0.112f}, {0.55f, 0.2f, 0.2f, 1}, false),
                 ModelJoint::Head, neck));
  switch (role) {
    case Role::Police:  // a peaked cap
      p.push_back(On(P(kCylinder, {0.26f, 0.1f, 0.27f}, head + glm::vec3{0, 0.13f, 0}, {0.06f, 0.08f, 0.22f, 1}, false),
                     ModelJoint::Head, neck));
      p.push_back(On(P(kBox, {0.2f, 0.02f, 0.1f}, head + glm::vec3{0, 0.09f, 0.14f}, kDark, false, {-10, 0, 0}),
                     ModelJoint::Head, neck));
      p.push_back(On(P(kBox, {0.06f, 0.04f, 0.02f}, head + glm::vec3{0, 0.14f, 0.135f}, {0.95f, 0.8f, 0.25f, 1}, false),
                     ModelJoint::Head, neck));
      break;
    case Role::Criminal:  // a hood over the head and a mask over the eyes
      // The hood takes the shirt's colour and its tint. It is larger than the head but set back by
      // 0.03, so its front reaches z = 0.12, while the mask reaches 0.13 and stays visible over
      // it.
      p.push_back(On(P(kSphere, {0.3f, 0.34f, 0.3f}, head + glm::vec3{0, 0.03f, -0.03f}, shirt), ModelJoint::Head, neck));
      p.push_back(On(P(kBox, {0.22f, 0.06f, 0.05f}, head + glm::vec3{0, 0.035f, 0.105f}, kDark, false),
                     ModelJoint::Head, neck));
      break;
    case Role::Civilian:
      p.push_back(On(P(kSphere, {0.25f, 0.16f, 0.27f}, head + glm::vec3{0, 0.08f, -0.015f}, hair, false),
                     ModelJoint::Head, neck));
      break;
  }
  // Arms: upper arm, forearm, hand.
  for (float x : {-1.0f, 1.0f}) {
    ModelJoint arm = x > 0 ? ModelJoint::ArmL : ModelJoint::ArmR;
    ModelJoint elbow = x > 0 ? ModelJoint::ElbowL : ModelJoint::ElbowR;
    // The shoulder is the upper arm's pivot and the elbow that of the forearm and hand, 0.29
    // lower. Limb parts overlap at the elbow as they do at the knee.
    glm::vec3 shoulder{x * 0.27f, 1.48f, 0}, elbowAt{x * 0.27f, 1.19f, 0};
    p.push_back(On(P(kSphere, {0.15f, 0.14f, 0.15f}, {x * 0.25f, 1.46f, 0}, shirt), arm, shoulder));
    p.push_back(On(P(kTaper, {0.12f, 0.32f, 0.12f}, {x * 0.27f, 1.33f, 0}, shirt), arm, shoulder));
    // An officer has long sleeves, the others bare forearms. The colour and the tint flag test the
    // same role and must change together, or a new shirt colour would be painted onto skin.
    p.push_back(On(P(kTaper, {0.1f, 0.3f, 0.1f}, {x * 0.27f, 1.05f, 0}, role == Role::Police ? shirt : kSkin,
                     role == Role::Police),
                   elbow, elbowAt));
    p.push_back(On(P(kSphere, {0.09f, 0.1f, 0.09f}, {x * 0.27f, 0.87f, 0.01f}, kSkin, false), elbow, elbowAt));
  }
  return p;
}

// An alpha of 0 stands for "no colour given" and selects the default. The other builders follow
// the same rule, so a caller cannot ask for a fully transparent main colour.
Parts Criminal(glm::vec4 c) { return Person(Role::Criminal, c.a > 0 ? c : glm::vec4{0.55f, 0.15f, 0.12f, 1}); }
Parts Officer(glm::vec4 c) { return Person(Role::Police, c.a > 0 ? c : glm::vec4{0.12f, 0.22f, 0.55f, 1}); }
Parts Civilian(glm::vec4 c) { return Person(Role::Civilian, c.a > 0 ? c : glm::vec4{0.3f, 0.6f, 0.35f, 1}); }

// ---- props ---------------------------------------------------------------

Parts Bag(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.45f, 0.28f, 0.12f, 1};
  Parts p;
  // Turned onto its side, the capsule lies along x: its own height of 0.5 becomes the bag's length
  // and its x size of 0.24 the bag's height.
  p.push_back(P(kCapsule, {0.24f, 0.5f, 0.34f}, {0, 0.17f, 0}, col, true, {0, 0, 90}));
  p.push_back(P(kBox, {0.44f, 0.02f, 0.02f}, {0, 0.34f, 0}, {0.75f, 0.65f, 0.3f, 1}, false));  // zip
  p.push_back(P(kCapsule, {0.04f, 0.24f, 0.04f}, {0, 0.4f, 0}, kDark, false, {0, 0, 90}));       // handle
  return p;
}

Parts Arrow(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{1.0f, 0.85f, 0.1f, 1};
  Parts p;
  p.push_back(P(kBox, {0.18f, 0.08f, 0.6f}, {0, 0, -0.1f}, col));
  // A square turned by 45 degrees about y makes the arrowhead. Its front corner lies at 0.25 +
  // 0.32 * 0.707, about z = 0.48, and its rear half covers the shaft's end at 0.2.
  p.push_back(P(kBox, {0.32f, 0.08f, 0.32f}, {0, 0, 0.25f}, col, true, {0, 45, 0}));
  return p;
}

Parts Ground(glm::vec4 c) {
  // One flat metre at y = 0, to be stretched to size by the object that shows it.
  return {P(kPlane, {1, 1, 1}, {0, 0, 0}, c.a > 0 ? c : glm::vec4{0.35f, 0.55f, 0.3f, 1})};
}

// A unit building (scaled by its user): walls, a roof edge and windows.
// Buildings with known sizes are laid out by `SizedBuilding` instead.
Parts Building(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.75f, 0.7f, 0.62f, 1};
  Parts p;
  p.push_back(P(kBox, {1, 1, 1}, {0, 0.5f, 0}, col));
  p.push_back(P(kBox, {1.04f, 0.04f, 1.04f}, {0, 1.0f, 0}, {0.35f, 0.33f, 0.32f, 1}, false));
  // The panes are centred at z = 0.505, so they stand 0.015 out of the wall. Flush with it at 0.5
  // the two surfaces would flicker through each other.
  for (float y : {0.3f, 0.65f})
    for (float x : {-0.25f, 0.25f}) p.push_back(P(kBox, {0.18f, 0.14f, 0.02f}, {x, y, 0.505f}, kGlass, false));
  return p;
}

Parts Tree(glm::vec4 c) {
  glm::vec4 leaf = c.a > 0 ? c : glm::vec4{0.22f, 0.5f, 0.2f, 1};
  // A darker shade worked out from leaf, so a given colour changes the whole crown and keeps its
  // shading.
  glm::vec4 leaf2 = leaf * glm::vec4{0.8f, 0.9f, 0.8f, 1};
  return {P(kTaper, {0.3f, 1.6f, 0.3f}, {0, 0.8f, 0}, {0.4f, 0.27f, 0.15f, 1}, false),
          P(kSphere, {1.5f, 1.4f, 1.5f}, {0, 2.0f, 0}, leaf),
          P(kSphere, {1.1f, 1.0f, 1.1f}, {0.35f, 2.65f, -0.2f}, leaf2),
          P(kSphere, {1.0f, 0.9f, 1.0f}, {-0.4f, 2.45f, 0.3f}, leaf2)};
}

// A car about 4 m long with its front towards +z and its wheels on y = 0.
Parts Car(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.8f, 0.2f, 0.15f, 1};
  Parts p;
  p.push_back(P(kBox, {1.7f, 0.5f, 4.0f}, {0, 0.55f, 0}, col));
  p.push_back(P(kBox, {1.68f, 0.12f, 3.7f}, {0, 0.86f, -0.05f}, col));
  // The cabin: glass with a roof and pillars in the body colour.
  p.push_back(P(kBox, {1.46f, 0.46f, 1.9f}, {0, 1.13f, -0.25f}, kGlass, false));
  // Roof and pillars are 1.5 wide against the glass's 1.46, so they stand out by 0.02 on either
  // side and frame the cabin.
  p.push_back(P(kBox, {1.5f, 0.06f, 1.75f}, {0, 1.39f, -0.25f}, col));
  for (float z : {-1.16f, 0.66f}) p.push_back(P(kBox, {1.5f, 0.46f, 0.1f}, {0, 1.13f, z}, col));
  // Bumpers and lights.
  p.push_back(P(kBox, {1.74f, 0.16f, 0.12f}, {0, 0.38f, 2.02f}, kDark, false));
  p.push_back(P(kBox, {1.74f, 0.16f, 0.12f}, {0, 0.38f, -2.02f}, kDark, false));
  for (float x : {-0.62f, 0.62f}) {
    p.push_back(P(kBox, {0.32f, 0.12f, 0.04f}, {x, 0.66f, 2.01f}, {1.0f, 0.97f, 0.8f, 1}, false));
    p.push_back(P(kBox, {0.3f, 0.12f, 0.04f}, {x, 0.68f, -2.01f}, {0.85f, 0.08f, 0.06f, 1}, false));
  }
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.3f, 1.3f}) {
      // A quarter turn about z lays the wheel's axis along x. The diameter of 0.64 and the centre
      // height of 0.32 go together: change one alone and the car floats or sinks.
      p.push_back(P(kCylinder, {0.64f, 0.24f, 0.64f}, {x, 0.32f, z}, kDark, false, {0, 0, 90}));
      // The hub is 0.02 wider than the tyre, so it shows 0.01 beyond it on both faces.
      p.push_back(P(kCylinder, {0.34f, 0.26f, 0.34f}, {x, 0.32f, z}, kChrome, false, {0, 0, 90}));
    }
  return p;
}

Parts Crate(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.6f, 0.45f, 0.25f, 1};
  // The box is lifted by half its height so that its base is at y = 0 and scaling makes it grow
  // upwards. The bands are 1.01 wide to stand just clear of its sides.
  return {P(kBox, {1, 1, 1}, {0, 0.5f, 0}, col),
          P(kBox, {1.01f, 0.08f, 1.01f}, {0, 0.96f, 0}, col * glm::vec4{0.7f, 0.7f, 0.7f, 1}, false),
          P(kBox, {1.01f, 0.08f, 1.01f}, {0, 0.04f, 0}, col * glm::vec4{0.7f, 0.7f, 0.7f, 1}, false)};
}

Parts Wall(glm::vec4 c) {
  return {P(kBox, {1, 1, 1}, {0, 0.5f, 0}, c.a > 0 ? c : glm::vec4{0.65f, 0.62f, 0.58f, 1})};
}

Parts Seat(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.2f, 0.3f, 0.6f, 1};
  // The seat faces +z; the back is tipped 8 degrees away from the sitter.
  return {P(kBox, {0.55f, 0.14f, 0.5f}, {0, 0.45f, 0}, col),
          P(kBox, {0.55f, 0.7f, 0.14f}, {0, 0.82f, -0.22f}, col, true, {-8, 0, 0}),
          P(kBox, {0.36f, 0.14f, 0.1f}, {0, 1.2f, -0.25f}, {0.9f, 0.9f, 0.88f, 1}, false),  // head rest cover
          P(kBox, {0.5f, 0.4f, 0.4f}, {0, 0.2f, 0}, {0.3f, 0.3f, 0.32f, 1}, false)};
}

// A cabin interior about 4 m wide and 30 m long, open at the near end so a
// camera behind the dog sees in: floor, walls, ceiling, rows of seats.
Parts AirplaneCabin(glm::vec4 c) {
  glm::vec4 wall = c.a > 0 ? c : glm::vec4{0.85f, 0.85f, 0.82f, 1};
  Parts p;
  // The floor is 0.1 thick and centred at -0.05, so its top is at y = 0, level with the feet of
  // whoever walks on it.
  p.push_back(P(kBox, {4.2f, 0.1f, 30}, {0, -0.05f, 0}, {0.35f, 0.3f, 0.45f, 1}, false));
  p.push_back(P(kBox, {0.7f, 0.02f, 30}, {0, 0.01f, 0}, {0.55f, 0.15f, 0.18f, 1}, false));  // aisle carpet
  p.push_back(P(kBox, {0.1f, 2.4f, 30}, {-2.1f, 1.2f, 0}, wall));
  p.push_back(P(kBox, {0.1f, 2.4f, 30}, {2.1f, 1.2f, 0}, wall));
  p.push_back(P(kBox, {4.2f, 0.1f, 30}, {0, 2.45f, 0}, wall));
  // Overhead bins and the ceiling's light strip.
  for (float x : {-1.65f, 1.65f})
    p.push_back(P(kBox, {0.8f, 0.4f, 29.5f}, {x, 2.15f, 0}, {0.92f, 0.92f, 0.9f, 1}, false));
  p.push_back(P(kBox, {0.3f, 0.02f, 29.0f}, {0, 2.39f, 0}, {1.0f, 0.98f, 0.9f, 1}, false));
  for (int row = 0; row < 12; ++row) {
    // Twelve rows 2.2 m apart run from z = -13 to 11.2. The inner seats begin at x = 0.775, clear
    // of the carpet's edge at 0.35.
    float z = -13.0f + row * 2.2f;
    for (float x : {-1.6f, -1.05f, 1.05f, 1.6f}) {
      // The zero alpha gives the seats their default colour. Each part is a copy, moved to its
      // place and made untintable so that a tint on the cabin reaches the walls and ceiling but
      // not the seats. The 48 seats add 192 parts, the bulk of this model.
      for (ModelPart s : Seat({0, 0, 0, 0})) {
        s.offset += glm::vec3{x, 0, z};
        s.tintable = false;
        p.push_back(s);
      }
    }
    for (float x : {-2.04f, 2.04f})
      p.push_back(P(kCapsule, {0.02f, 0.38f, 0.26f}, {x, 1.4f, z}, {0.55f, 0.7f, 0.85f, 1}, false));
  }
  return p;
}

// An airliner parked on the apron, about 37 m long and 34 m across, nose
// towards +z: a round fuselage with a nose and an upswept tail cone, swept
// low wings with an engine under each, the fin and tailplanes, a row of
// windows and the doors along each side, the windscreen, and its gear.
Parts Airplane(glm::vec4 c) {
  glm::vec4 body = c.a > 0 ? c : glm::vec4{0.93f, 0.94f, 0.95f, 1};
  const glm::vec4 accent{0.12f, 0.3f, 0.62f, 1}, belly{0.7f, 0.72f, 0.75f, 1}, grey{0.55f, 0.57f, 0.6f, 1};
  const glm::vec4 window{0.1f, 0.13f, 0.18f, 1};
  const float y = 3.3f, r = 2.0f;  // the fuselage's axis height and radius
  Parts p;
  p.push_back(P(kCylinder, {2 * r, 24.0f, 2 * r}, {0, y, 0}, body, true, {90, 0, 0}));
  // Centred on the front end of the fuselage, so half of the sphere is hidden inside it and the
  // nose ends at z = 15.5.
  p.push_back(P(kSphere, {2 * r, 2 * r, 7.0f}, {0, y, 12.0f}, body));
  // At 97 degrees the narrow end points backwards and slightly up. The broad end lies near z =
  // -11.8, just inside the fuselage, which ends at -12.
  p.push_back(P(kTaper, {2 * r, 9.0f, 2 * r}, {0, y + 0.55f, -16.3f}, body, true, {97, 0, 0}));
  // The cheat line and the lighter belly.
  p.push_back(P(kBox, {2 * r + 0.06f, 0.32f, 24.0f}, {0, y - 0.35f, 0}, accent, false));
  p.push_back(P(kCylinder, {2 * r - 0.3f, 23.8f, 1.2f}, {0, y - 1.45f, 0}, belly, false, {90, 0, 0}));
  // The windscreen wraps round the top of the nose.
  p.push_back(P(kSphere, {3.1f, 1.0f, 3.2f}, {0, y + 0.95f, 13.1f}, window, false, {-14, 0, 0}));
  // Cabin windows along both sides, doors fore and aft.
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 22; ++i) {
      // The windows run from z = -10 to 9.95, which keeps them between the doors at -12 and 11.2.
      float z = -10.0f + static_cast<float>(i) * 0.95f;
      p.push_back(P(kSphere, {0.12f, 0.36f, 0.26f}, {side * (r - 0.02f), y + 0.45f, z}, window, false));
    }
    for (float z : {11.2f, -12.0f}) {
      // A grey frame with a slightly smaller door set 0.015 further out, so the frame shows as an
      // edge round the door.
      p.push_back(P(kBox, {0.06f, 1.9f, 0.95f}, {side * (r + 0.0f), y + 0.05f, z}, grey, false));
      p.push_back(P(kBox, {0.07f, 1.75f, 0.8f}, {side * (r + 0.01f), y + 0.05f, z}, body, false));
    }
  }
  // Swept low wings with a little dihedral, and an engine under each on
  // its pylon, dark intake in front and exhaust cone behind.
  const float sweep = 27.0f, span = 15.0f;
  for (float side : {-1.0f, 1.0f}) {
    const float a = glm::radians(sweep);
    const glm::vec3 root{side * (r - 0.3f), y - 1.2f, 1.5f};
    // The wing's direction, about one unit long, so distances along it are close to metres. The
    // same sweep angle must turn the box below; side flips the signs to mirror the wing and keep
    // both tips swept back and raised.
    const glm::vec3 along{side * std::cos(a), 0.08f, -std::sin(a)};  // root to tip
    p.push_back(P(kBox, {span, 0.42f, 4.6f}, root + along * (span * 0.5f), body, true, {0, side * sweep, side * 4.0f}));
    p.push_back(P(kBox, {0.5f, 1.2f, 1.4f}, root + along * (span + 0.1f) + glm::vec3{0, 0.5f, -0.2f}, accent, false,
                  {0, side * sweep, 0}));  // winglet
    // 5.2 m out along the wing, hung below it and moved forward. The centre ends up near y = 1.27,
    // which leaves a nacelle of radius 0.95 about 0.3 above the ground.
    glm::vec3 engine = root + along * 5.2f + glm::vec3{0, -1.25f, 1.8f};
    p.push_back(P(kBox, {0.35f, 1.0f, 2.4f}, engine + glm::vec3{0, 0.8f, -0.4f}, grey, false));
    p.push_back(P(kCylinder, {1.9f, 3.8f, 1.9f}, engine, grey, false, {90, 0, 0}));
    // The intake disc sits on the nacelle's front face at 1.9 and reaches 1.93; the grey hub
    // reaches 1.96 and so stays in front of it.
    p.push_back(P(kCylinder, {1.6f, 0.06f, 1.6f}, engine + glm::vec3{0, 0, 1.9f}, window, false, {90, 0, 0}));
    p.push_back(P(kCylinder, {0.5f, 0.08f, 0.5f}, engine + glm::vec3{0, 0, 1.92f}, grey, false, {90, 0, 0}));
    // The turn points the narrow end backwards. The cone starts 0.2 inside the nacelle's rear end,
    // so no gap opens between them.
    p.push_back(P(kTaper, {1.4f, 1.4f, 1.4f}, engine + glm::vec3{0, 0, -2.4f}, kDark, false, {90, 0, 0}));
    // Tailplanes.
    p.push_back(P(kBox, {6.2f, 0.26f, 2.4f}, {side * 3.6f, y + 0.9f, -18.3f}, body, true, {0, side * 32.0f, 0}));
  }
  // The fin leans back, in the airline's colour.
  p.push_back(P(kBox, {0.4f, 6.4f, 4.2f}, {0, y + 4.6f, -18.6f}, accent, false, {-36, 0, 0}));
  // Gear: the nose leg under the cockpit, two legs of two wheels under the wings.
  p.push_back(P(kCylinder, {0.22f, 1.6f, 0.22f}, {0, 1.1f, 10.2f}, kChrome, false));
  for (float x : {-0.25f, 0.25f})
    p.push_back(P(kCylinder, {0.75f, 0.24f, 0.75f}, {x, 0.38f, 10.2f}, kDark, false, {0, 0, 90}));
  for (float side : {-1.0f, 1.0f}) {
    p.push_back(P(kCylinder, {0.3f, 1.6f, 0.3f}, {side * 2.6f, 1.2f, -1.8f}, kChrome, false));
    // The wheels have a radius of 0.55 and are centred at that height, so they touch y = 0; the
    // 0.35 shift puts one on either side of the leg.
    for (float dx : {-0.35f, 0.35f})
      p.push_back(P(kCylinder, {1.1f, 0.34f, 1.1f}, {side * 2.6f + dx, 0.55f, -1.8f}, kDark, false, {0, 0, 90}));
  }
  // Lights: red on the left wing tip, green on the right, a beacon on top.
  p.push_back(P(kSphere, {0.3f, 0.3f, 0.3f}, {-(r + span * 0.89f), y - 0.2f, 1.5f - span * 0.45f}, {0.9f, 0.1f, 0.1f, 1}, false));
  p.push_back(P(kSphere, {0.3f, 0.3f, 0.3f}, {r + span * 0.89f, y - 0.2f, 1.5f - span * 0.45f}, {0.1f, 0.8f, 0.2f, 1}, false));
  p.push_back(P(kSphere, {0.3f, 0.2f, 0.3f}, {0, y + r, 0}, {0.95f, 0.2f, 0.1f, 1}, false));
  return p;
}

Parts MetalDetector(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.6f, 0.62f, 0.66f, 1};
  // The posts leave a passage 1.05 wide, and the beam's underside at 2.1 sits a little below their
  // tops so that they join.
  return {P(kBox, {0.15f, 2.2f, 0.5f}, {-0.6f, 1.1f, 0}, col), P(kBox, {0.15f, 2.2f, 0.5f}, {0.6f, 1.1f, 0}, col),
          P(kBox, {1.35f, 0.2f, 0.5f}, {0, 2.2f, 0}, col),
          P(kSphere, {0.08f, 0.08f, 0.08f}, {0, 2.32f, 0.2f}, {0.2f, 0.9f, 0.3f, 1}, false)};
}

Parts Lamp(glm::vec4 c) {
  glm::vec4 pole = c.a > 0 ? c : glm::vec4{0.25f, 0.26f, 0.28f, 1};
  // The arm and the light reach towards +z, so a lamp placed against a wall needs its back, the -z
  // side, turned to it.
  return {P(kCylinder, {0.3f, 0.2f, 0.3f}, {0, 0.1f, 0}, pole),
          P(kTaper, {0.14f, 3.5f, 0.14f}, {0, 1.85f, 0}, pole),
          P(kBox, {0.08f, 0.08f, 0.7f}, {0, 3.55f, 0.3f}, pole),
          P(kSphere, {0.36f, 0.2f, 0.36f}, {0, 3.48f, 0.62f}, {1.0f, 0.95f, 0.7f, 1}, false)};
}

Parts Bench(glm::vec4 c) {
  glm::vec4 wood = c.a > 0 ? c : glm::vec4{0.55f, 0.36f, 0.2f, 1};
  Parts p;
  // Three slats make the seat. The back rest is at z = -0.2, so whoever sits here looks towards
  // +z.
  for (float z : {-0.12f, 0.0f, 0.12f}) p.push_back(P(kBox, {1.6f, 0.04f, 0.1f}, {0, 0.45f, z}, wood));
  for (float y : {0.62f, 0.78f}) p.push_back(P(kBox, {1.6f, 0.1f, 0.04f}, {0, y, -0.2f}, wood));
  for (float x : {-0.7f, 0.7f}) {
    p.push_back(P(kBox, {0.06f, 0.45f, 0.38f}, {x, 0.22f, 0}, kDark, false));
    p.push_back(P(kBox, {0.06f, 0.5f, 0.05f}, {x, 0.65f, -0.2f}, kDark, false));
  }
  return p;
}

Parts Bin(glm::vec4 c) {
  glm::vec4 col = c.a > 0 ? c : glm::vec4{0.2f, 0.45f, 0.28f, 1};
  return {P(kTaper, {0.5f, 0.85f, 0.5f}, {0, 0.43f, 0}, col, true, {180, 0, 0}),
          P(kCylinder, {0.56f, 0.06f, 0.56f}, {0, 0.88f, 0}, kDark, false)};
}

Parts Zone(glm::vec4 c) {
  // A thin disc one metre across, resting on the ground; its default colour is half transparent so
  // the ground shows through.
  return {P(kCylinder, {1, 0.04f, 1}, {0, 0.02f, 0}, c.a > 0 ? c : glm::vec4{1.0f, 0.3f, 0.2f, 0.5f})};
}

using Builder = std::function<Parts(glm::vec4)>;

Builder DogBuilder(int breed) {
  return [breed](glm::vec4 c) {
    // Works on a copy, so a given colour never reaches the shared table. It replaces the coat
    // alone: markings, ears and collar stay those of the breed. breed is not checked and must be 0
    // to 3.
    Breed b = kBreeds[breed];
    if (c.a > 0) b.coat = c;
    return Dog(b);
  };
}

const std::map<std::string, Builder, std::less<>>& Builders() {
  // Built once, on the first call. std::less<> lets find take a string_view without making a
  // string. "Dog" and "Dog1" are the same breed. A new figure with joints also needs its name
  // known to RigOf.
  static const std::map<std::string, Builder, std::less<>> builders = {
      {"Dog", DogBuilder(0)},
      {"Dog1", DogBuilder(0)},
      {"Dog2", DogBuilder(1)},
      {"Dog3", DogBuilder(2)},
      {"Dog4", DogBuilder(3)},
      {"Criminal", Criminal},
      {"Officer", Officer},
      {"Civilian", Civilian},
      {"Bag", Bag},
      {"Arrow", Arrow},
      {"Ground", Ground},
      {"Building", Building},
      {"Tree", Tree},
      {"Car", Car},
      {"Crate", Crate},
      {"Wall", Wall},
      {"Seat", Seat},
      {"AirplaneCabin", AirplaneCabin},
      {"Airplane", Airplane},
      {"MetalDetector", MetalDetector},
      {"Lamp", Lamp},
      {"Bench", Bench},
      {"Bin", Bin},
      {"Zone", Zone},
  };
  return builders;
}

// Scrambles the bits so that neighbouring inputs give unrelated results. It keeps no state: the
// same input gives the same number, and the multiplications wrap by the rules of unsigned
// arithmetic. Zero stays zero.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  return h ^ (h >> 16);
}

}  // namespace

// Runs the builder anew on each call, so the caller gets parts of its own to change. An unknown
// name gives nullopt, which keeps it apart from a model.
std::optional<std::vector<ModelPart>> RenderModelLibrary::Build(std::string_view name, glm::vec4 colour) {
  const auto& builders = Builders();
  auto it = builders.find(name);
  if (it == builders.end()) return std::nullopt;
  return it->second(colour);
}

ModelRig RenderModelLibrary::RigOf(std::string_view name) {
  // Any name that starts with "Dog" counts, whether or not Builders has it, so a prop must not be
  // named that way. Shorter names are fine, as substr stops at the end.
  if (name.substr(0, 3) == "Dog") return ModelRig::Dog;
  if (name == "Criminal" || name == "Officer" || name == "Civilian") return ModelRig::Person;
  return ModelRig::None;
}

// Storeys of windows on every face, a door on the front, and one of three
// roofs (a parapet with plant, a pitched roof, a stepped top) picked by
// `seed`, so a street of boxes reads as a street of houses.
std::vector<ModelPart> RenderModelLibrary::WindowWall(glm::vec3 size) {
  const glm::vec4 frame{0.32f, 0.34f, 0.37f, 1}, glass{0.62f, 0.78f, 0.88f, 0.22f};
  // The wall runs along its longer horizontal side, and x wins a tie. The box helper below takes
  // sizes along, up and through the wall and swaps x and z to suit.
  const bool alongX = size.x >= size.z;
  const float length = alongX ? size.x : size.z, thick = alongX ? size.z : size.x;
  auto box = [&](float l, float h, float t, float at, float y, glm::vec4 c) {
    return P(kBox, alongX ? glm::vec3{l, h, t} : glm::vec3{t, h, l}, alongX ? glm::vec3{at, y, 0} : glm::vec3{0, y, at}, c);
  };
  // The sill is 0.8 m, or 30 percent of a low wall: a height of 2 gives 0.6. The height must be
  // above about 0.22, or nothing is left for the glass.
  const float sill = std::min(0.8f, size.y * 0.3f), top = 0.15f;
  std::vector<ModelPart> p;
  p.push_back(box(length, sill, thick, 0, sill / 2, frame));
  p.push_back(box(length, top, thick, 0, size.y - top / 2, frame));
  // Fills the space between sill and top rail. A wall 3 m high gets glass from 0.8 to 2.85. At 0.3
  // of the thickness the pane lies behind the posts (0.6) and the rails (full).
  p.push_back(box(length, size.y - sill - top, thick * 0.3f, 0, (size.y + sill - top) / 2, glass));
  // Bays are about 4 m wide: a length of 10 rounds 2.5 up to 3.
  const int bays = std::max(1, static_cast<int>(std::lround(length / 4.0f)));
  // One post more than there are bays, so both ends are closed: 10 m in 3 bays puts posts at -5,
  // -1.67, 1.67 and 5.
  for (int i = 0; i <= bays; ++i) {
    float at = -length / 2 + length * static_cast<float>(i) / static_cast<float>(bays);
    p.push_back(box(0.12f, size.y - sill - top, thick * 0.6f, at, (size.y + sill - top) / 2, frame));
  }
  return p;
}

// Builds a house of the given size in metres, standing on y = 0 with its door towards +z. The
// choices of tone, glass, lit windows, door place and roof come from one hash of seed, so the same
// arguments give the same house again.
std::vector<ModelPart> RenderModelLibrary::SizedBuilding(glm::vec3 size, uint32_t seed, glm::vec4 colour) {
  static const glm::vec4 tones[] = {{0.78f, 0.72f, 0.62f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.72f, 0.58f, 0.5f, 1},
                                    {0.84f, 0.8f, 0.7f, 1},   {0.58f, 0.44f, 0.38f, 1}};
  // The added 17 keeps seed 0 from hashing to 0. Later choices read the hash shifted by different
  // amounts so that tone, glass and roof vary separately.
  uint32_t h = Mix(seed * 2654435761U + 17U);
  glm::vec4 wall = colour.a > 0 ? colour : tones[h % 5];
  glm::vec4 trim = wall * glm::vec4{0.7f, 0.7f, 0.72f, 1};
  Parts p;
  p.push_back(P(kBox, size, {0, size.y * 0.5f, 0}, wall));
  p.push_back(P(kBox, {size.x + 0.1f, 0.25f, size.z + 0.1f}, {0, 0.12f, 0}, trim, false));  // plinth
  const float storey = 3.0f;
  // Storeys are 3 m: a height of 10 gives 3 rows of windows. The limit of 4 holds down the number
  // of parts, so taller buildings stay blank above that.
  int floors = std::clamp(static_cast<int>(size.y / storey), 1, 4);
  glm::vec4 glass = (h >> 4) % 2 ? kGlass : glm::vec4{0.28f, 0.36f, 0.42f, 1};
  glm::vec4 lit{0.95f, 0.85f, 0.55f, 1};
  // Windows on the four faces; every face gets at most eight a storey.
  auto face = [&](float width, auto place) {
    // About one window for 3.5 m of wall, from one to seven: a width of 10 gives two.
    int across = std::clamp(static_cast<int>(width / 3.5f), 1, 7);
    for (int f = 0; f < floors; ++f) {
      // Window centres come at 1.65, 4.65, 7.65 and 10.65. The check below needs room for half a
      // window (0.7) and a small margin, so a building lower than 2.45 gets none.
      float y = storey * (static_cast<float>(f) + 0.55f);
      if (y + 0.8f > size.y) break;
      for (int i = 0; i < across; ++i) {
        // Centres the windows in equal shares of the wall, as a fraction from -0.5 to 0.5: two
        // across sit at -0.25 and 0.25.
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(across) - 0.5f;
        // Lights roughly one window in seven. The result depends on the house, storey and column
        // alone, so lights do not change when the house is built again, and opposite faces match.
        bool on = Mix(h + static_cast<uint32_t>(f * 31 + i * 7)) % 7 == 0;
        place(t * width, y, on ? lit : glass);
      }
    }
  };
  // Windows are flat panels on the walls: two triangles each, where a box
  // would cost twelve.
  const float wx = size.x * 0.5f + 0.02f, wz = size.z * 0.5f + 0.02f;
  face(size.x, [&](float a, float y, glm::vec4 g) {
    // A plane faces up by itself. Turning it 90 degrees about x makes it face +z, and -90 makes it
    // face -z; its z size of 1.4 becomes the window's height.
    p.push_back(P(kPlane, {1.2f, 1, 1.4f}, {a, y, wz}, g, false, {90, 0, 0}));
    p.push_back(P(kPlane, {1.2f, 1, 1.4f}, {a, y, -wz}, g, false, {-90, 0, 0}));
  });
  if (size.z >= 6.0f)
    face(size.z, [&](float a, float y, glm::vec4 g) {
      // Here the turn is about z, so the plane's x size becomes the height, and for that reason
      // 1.4 and 1.2 change places.
      p.push_back(P(kPlane, {1.4f, 1, 1.2f}, {wx, y, a}, g, false, {0, 0, -90}));
      p.push_back(P(kPlane, {1.4f, 1, 1.2f}, {-wx, y, a}, g, false, {0, 0, 90}));
    });
  // The door, with its step and a lamp over it, on the +z face.
  float doorX = size.x > 6.0f ? (static_cast<float>(h % 3) - 1.0f) * size.x * 0.25f : 0.0f;
  // The door is 2.3 high with a canopy at 2.5, so lower buildings go without. On fronts wider than
  // 6 m it stands left, middle or right by a quarter of the width: at -3, 0 or 3 for 12 m.
  if (size.y > 3.0f) {
    p.push_back(P(kBox, {1.3f, 2.3f, 0.1f}, {doorX, 1.15f, wz}, {0.32f, 0.2f, 0.12f, 1}, false));
    p.push_back(P(kBox, {1.7f, 0.15f, 0.5f}, {doorX, 0.07f, wz + 0.2f}, trim, false));
    p.push_back(P(kBox, {1.7f, 0.12f, 0.7f}, {doorX, 2.5f, wz + 0.3f}, trim, false));  // canopy
  }
  // Street furniture along the front: a lamp, a bench and a bin by the door.
  if (size.x >= 8.0f && size.y > 3.0f) {
    // Copies a prop to the front of the house and holds it at least 1 m from the corners. With a
    // front of 8 m and the door at 2, the bin's wish for 3.6 becomes 3. The parts lose their tint
    // flag so that they keep their own colours.
    auto place = [&](const Parts& prop, float x) {
      for (ModelPart part : prop) {
        part.offset += glm::vec3{std::clamp(x, -size.x * 0.5f + 1.0f, size.x * 0.5f - 1.0f), 0.0f, wz + 0.45f};
        part.tintable = false;
        p.push_back(part);
      }
    };
    float side = doorX > 0.0f ? -1.0f : 1.0f;  // the roomier side of the door
    place(Lamp({0, 0, 0, 0}), doorX + side * 2.2f);
    place(Bench({0, 0, 0, 0}), doorX + side * 4.0f);
    place(Bin({0, 0, 0, 0}), doorX - side * 1.6f);
  }
  switch ((h >> 8) % 3) {
    case 0:  // a flat roof with a parapet and plant on it
      p.push_back(P(kBox, {size.x + 0.3f, 0.5f, size.z + 0.3f}, {0, size.y + 0.2f, 0}, trim, false));
      // The plant takes at most 30 percent of the roof either way, so it does not overhang a small
      // building. Its base at 0.4 above the walls dips into the parapet block, which ends at 0.45.
      p.push_back(P(kBox, {std::min(3.0f, size.x * 0.3f), 1.0f, std::min(2.0f, size.z * 0.3f)},
                    {size.x * 0.2f, size.y + 0.9f, -size.z * 0.2f}, {0.6f, 0.62f, 0.64f, 1}, false));
      break;
    case 1: {  // pitched, its ridge along the longer side
      bool alongX = size.x >= size.z;
      float span = alongX ? size.z : size.x, length = alongX ? size.x : size.z;
      // The roof rises by 35 percent of the shorter side, up to 4 m. For a span of 8 the rise is
      // 2.8, the slope 4.88 long and the angle 35 degrees.
      float rise = std::min(span * 0.35f, 4.0f);
      float slope = std::sqrt(rise * rise + span * span * 0.25f);
      float angle = glm::degrees(std::atan2(rise, span * 0.5f));
      glm::vec4 tiles{0.55f, 0.22f, 0.16f, 1};
      for (float s : {-1.0f, 1.0f}) {
        // Each half is centred midway between eaves and ridge, a quarter of the span out and half
        // the rise up, so the two meet over the middle.
        glm::vec3 at = alongX ? glm::vec3{0, size.y + rise * 0.5f, s * span * 0.25f}
                              : glm::vec3{s * span * 0.25f, size.y + rise * 0.5f, 0};
        // The sign of s makes both halves fall away from the ridge. Turning about z needs the
        // opposite sign from turning about x to tilt the outer edge down.
        glm::vec3 rot = alongX ? glm::vec3{s * angle, 0, 0} : glm::vec3{0, 0, -s * angle};
        // The added 0.4 and 0.3 let the roof hang over the gables and the eaves.
        glm::vec3 dims = alongX ? glm::vec3{length + 0.4f, 0.2f, slope + 0.3f} : glm::vec3{slope + 0.3f, 0.2f, length + 0.4f};
        p.push_back(P(kBox, dims, at, tiles, false, rot));
      }
      // The gable ends under the roof.
      p.push_back(P(kBox, alongX ? glm::vec3{length, rise * 0.5f, span * 0.5f} : glm::vec3{span * 0.5f, rise * 0.5f, length},
                    {0, size.y + rise * 0.25f, 0}, wall));
      break;
    }
    default:  // a stepped top floor
      // Covers 60 percent of the roof each way and is lifted by half its height, so it stands
      // right on top of the walls.
      p.push_back(P(kBox, {size.x * 0.6f, 2.2f, size.z * 0.6f}, {0, size.y + 1.1f, 0}, wall));
      p.push_back(P(kBox, {size.x * 0.6f + 0.2f, 0.2f, size.z * 0.6f + 0.2f}, {0, size.y + 2.25f, 0}, trim, false));
      p.push_back(P(kBox, {size.x + 0.2f, 0.2f, size.z + 0.2f}, {0, size.y + 0.1f, 0}, trim, false));
      break;
  }
  return p;
}

std::vector<std::string> RenderModelLibrary::Names() {
  std::vector<std::string> names;
  // The map's order makes the list alphabetical. It holds "Dog" as well as "Dog1", although both
  // build the same model.
  for (const auto& [name, builder] : Builders()) names.push_back(name);
  return names;
}

}  // namespace hl
