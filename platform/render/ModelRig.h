// The joints a shape-built model can move: a fixed skeleton shared by the
// four-legged and the two-legged figures. Each part of a model names the
// joint it rides on and that joint's pivot, in the model's space.
#pragma once

#include <cstdint>

namespace hl {

enum class ModelJoint : uint8_t {
  None,
  Torso,  // breathes
  Head,
  Jaw,    // rides on the head
  Tail,
  LegFL, LegFR, LegBL, LegBR,      // hips and shoulders; a person's legs are the back pair
  KneeFL, KneeFR, KneeBL, KneeBR,  // ride on their legs
  ArmL, ArmR,
  ElbowL, ElbowR,                  // ride on their arms
  Count
};
constexpr int kModelJointCount = static_cast<int>(ModelJoint::Count);

// The joint a joint rides on (None for those on the body itself).
constexpr ModelJoint JointParent(ModelJoint j) {
  switch (j) {
    case ModelJoint::Jaw: return ModelJoint::Head;
    case ModelJoint::KneeFL: return ModelJoint::LegFL;
    case ModelJoint::KneeFR: return ModelJoint::LegFR;
    case ModelJoint::KneeBL: return ModelJoint::LegBL;
    case ModelJoint::KneeBR: return ModelJoint::LegBR;
    case ModelJoint::ElbowL: return ModelJoint::ArmL;
    case ModelJoint::ElbowR: return ModelJoint::ArmR;
    default: return ModelJoint::None;
  }
}

// Which set of motions a model's skeleton plays.
enum class ModelRig : uint8_t { None, Dog, Person };

// Painted patterns of a part's surface, computed where it is drawn.
enum class ModelCoat : uint8_t {
  None,
  Fur,     // fine grain only
  Spots,   // round patches of the second colour
  Saddle,  // the second colour over the back
  Points,  // the second colour on the underside
  Blob,    // a soft round shadow: opaque centre fading to nothing
};

}  // namespace hl
