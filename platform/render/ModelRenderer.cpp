// Model parts and look rules of a scene object.
#include "platform/render/ModelRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/RenderModelLibrary.h"

namespace hl {

// Fills in a model's list of parts, from one shape or from the library by name, and registers the
// rules that ResolveLook later turns into a tint and a set of poses. SetShape and SetModel replace
// the whole parts list, while look rules and textures stay as they were. The name functions return
// fixed strings, with "?" for a value outside the enum.
const char* ModelShapeName(ModelShape shape) {
  switch (shape) {
    case ModelShape::Box: return "Box";
    case ModelShape::Sphere: return "Sphere";
    case ModelShape::Capsule: return "Capsule";
    case ModelShape::Cylinder: return "Cylinder";
    case ModelShape::Plane: return "Plane";
    case ModelShape::Taper: return "Taper";
  }
  return "?";
}

const char* ModelPoseName(ModelPose pose) {
  switch (pose) {
    case ModelPose::None: return "None";
    case ModelPose::Bob: return "Bob";
    case ModelPose::Pulse: return "Pulse";
    case ModelPose::Lunge: return "Lunge";
    case ModelPose::LieDown: return "LieDown";
    case ModelPose::Raise: return "Raise";
  }
  return "?";
}

void ModelRenderer::SetShape(ModelShape shape, glm::vec3 size, glm::vec4 colour, glm::vec3 offset) {
  parts.clear();
  ModelPart p;
  p.shape = shape;
  p.size = size;
  p.colour = colour;
  p.offset = offset;
  parts.push_back(p);
  modelName = ModelShapeName(shape);
  // A lone shape has no joints, so a rig left by an earlier SetModel must not stay.
  rig = ModelRig::None;
}

void ModelRenderer::SetModel(std::string_view name, glm::vec4 colour) {
  // Set before the build is tried, so Inspect shows the requested name even when it is unknown.
  modelName = std::string(name);
  rig = RenderModelLibrary::RigOf(name);
  if (auto built = RenderModelLibrary::Build(name, colour)) {
    parts = std::move(*built);
    return;
  }
  Log::Error("ModelRenderer: unknown model \"" + std::string(name) + "\"");
  parts.clear();
  ModelPart missing;
  missing.colour = {1.0f, 0.0f, 1.0f, 1.0f};
  // Lifts the default unit box, which is centred on its offset, to span 0 to 1 in y.
  missing.offset = {0.0f, 0.5f, 0.0f};
  parts.push_back(missing);
}

void ModelRenderer::AddLookRule(std::string parameter, glm::vec4 tint, ModelPose pose) {
  lookRules.push_back({std::move(parameter), tint, pose});
}

void ModelRenderer::AddActorLookRules() {
  const glm::vec4 keep{1.0f, 1.0f, 1.0f, 0.0f};
  AddLookRule("Run", keep, ModelPose::Bob);
  AddLookRule("Bark", {1.0f, 0.85f, 0.4f, 1.0f}, ModelPose::Pulse);
  AddLookRule("Attack", {1.0f, 0.45f, 0.4f, 1.0f}, ModelPose::Lunge);
  AddLookRule("PickBag", keep, ModelPose::Pulse);
  AddLookRule("Aim", {0.8f, 0.9f, 1.0f, 1.0f}, ModelPose::Raise);
  // Added last because the latest active tint wins: with Attack and Busted both true the model
  // turns grey, though both Lunge and LieDown are listed as poses.
  AddLookRule("Busted", {0.55f, 0.55f, 0.6f, 1.0f}, ModelPose::LieDown);
}

bool ModelRenderer::SetTexture(std::string_view slot, std::string texture) {
  if (slot == kMainTextureSlot) mainTexture = std::move(texture);
  else if (slot == kEmissionSlot) emissionTexture = std::move(texture);
  else return false;
  return true;
}

// Overwrites alpha too, and ignores `tintable`; colour2 and parts added later are unaffected.
void ModelRenderer::SetColor(glm::vec4 colour) {
  for (ModelPart& p : parts) p.colour = colour;
}

void ModelRenderer::Inspect(Inspector& in) {
  in.Field("model", modelName);
  in.Field("mainTexture", mainTexture);
  in.Field("emissionTexture", emissionTexture);
  in.Field("parts", static_cast<int>(parts.size()));
  in.Field("enabled", enabled());
}

}  // namespace hl
