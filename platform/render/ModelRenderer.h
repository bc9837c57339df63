// What an object looks like: one or more simple shapes (box, sphere,
// capsule, cylinder, plane), each with a size, an offset and a colour, in
// the object's local space. A named model ("Dog", "Criminal", "Bag", ...)
// is such a list of parts taken from RenderModelLibrary.
//
// Look rules tie the look to the object's animation parameters: while the
// bool parameter is true, the model takes the rule's tint and pose, so a
// running, barking or busted actor can be told apart at a glance. The
// renderer reads the parameters from the animation controller on the same
// object or its nearest parent. Plain data: no window or graphics API here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/ModelRig.h"

namespace hl {

// Taper: a rounded limb, full width at the top narrowing to 0.6 at the foot.
enum class ModelShape { Box, Sphere, Capsule, Cylinder, Plane, Taper };
const char* ModelShapeName(ModelShape shape);

struct ModelPart {
  ModelShape shape = ModelShape::Box;
  glm::vec3 size{1.0f};      // full extents along x, y, z
  glm::vec3 offset{0.0f};    // centre, in the object's local space
  glm::vec3 rotation{0.0f};  // euler degrees, local
  glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
  bool tintable = true;      // false: keeps its colour under a tint (eyes, wheels)
  // Limbs: while the model runs (a Bob pose), the part swings about its top
  // edge; the sign gives the phase, so legs can alternate.
  float swing = 0.0f;
  // Rigged models: the joint the part rides on and that joint's pivot.
  ModelJoint joint = ModelJoint::None;
  glm::vec3 pivot{0.0f};
  // A pattern painted over the colour, with its second colour and scale.
  ModelCoat coat = ModelCoat::None;
  glm::vec4 colour2{0.0f, 0.0f, 0.0f, 1.0f};
  float patternScale = 1.0f;
};

// A motion that a look rule lays over the model while its parameter holds.
enum class ModelPose {
  None,
  Bob,      // up and down, as when running
  Pulse,    // swells and shrinks, as when barking
  Lunge,    // pushes forward, as in an attack
  LieDown,  // tipped onto its side, as when caught
  Raise,    // leans back and up, as when aiming
};
const char* ModelPoseName(ModelPose pose);

struct ModelLookRule {
  std::string parameter;  // the animation bool parameter, "Run", "Busted", ...
  glm::vec4 tint{1.0f};   // multiplies the part colours; alpha 0 leaves them
  ModelPose pose = ModelPose::None;
};

// The resolved look for one frame.
struct ModelLook {
  glm::vec4 tint{1.0f};
  std::vector<ModelPose> poses;
  std::vector<std::string> activeParameters;
};

class ModelRenderer : public Component {
  HL_COMPONENT(ModelRenderer)

 public:
  std::vector<ModelPart> parts;
  std::vector<ModelLookRule> lookRules;
  std::string modelName;  // set by SetModel; informational
  ModelRig rig = ModelRig::None;  // set by SetModel: which motions pose the parts
  // Pictures on the model: the base texture and the emission texture (the
  // picture glows by itself, readable in shade). A textured renderer draws
  // its first part as a flat panel showing the picture on its +z face.
  // Texture names are picture files (or the front end's built-in names).
  std::string mainTexture;
  std::string emissionTexture;
  static constexpr std::string_view kMainTextureSlot = "_MainTex";
  static constexpr std::string_view kEmissionSlot = "_EmissionMap";

  // Sets a texture slot by its material name; false for an unknown slot.
  bool SetTexture(std::string_view slot, std::string texture);
  // The material colour: every part takes it.
  void SetColor(glm::vec4 colour);

  // One part of `shape` with the given full size and colour.
  void SetShape(ModelShape shape, glm::vec3 size, glm::vec4 colour, glm::vec3 offset = {0.0f, 0.0f, 0.0f});
  void AddPart(const ModelPart& part) { parts.push_back(part); }
  // Takes the parts of a named model; an unknown name logs an error and
  // leaves a magenta box, so a missing model is visible but harmless.
  void SetModel(std::string_view name, glm::vec4 colour = {0.0f, 0.0f, 0.0f, 0.0f});
  void AddLookRule(std::string parameter, glm::vec4 tint, ModelPose pose = ModelPose::None);
  // The standard rules of an actor: "Run" bobs, "Bark" pulses, "Attack"
  // lunges, "Busted" lies down and greys out, "Aim" raises.
  void AddActorLookRules();

  // Combines the rules whose parameter `isSet` reports true; later rules
  // tint over earlier ones.
  template <class IsSet>
  ModelLook ResolveLook(IsSet&& isSet) const {
    ModelLook look;
    for (const ModelLookRule& rule : lookRules) {
      if (!isSet(std::string_view(rule.parameter))) continue;
      if (rule.tint.a > 0.0f) look.tint = rule.tint;
      if (rule.pose != ModelPose::None) look.poses.push_back(rule.pose);
      look.activeParameters.push_back(rule.parameter);
    }
    return look;
  }

  void Inspect(Inspector& in) override;
};

}  // namespace hl
