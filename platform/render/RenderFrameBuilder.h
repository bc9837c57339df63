// Turns the world into a RenderFrame: the active camera's matrices and one
// instance per visible model part, posed and tinted by the look rules of
// its ModelRenderer. The UI is added by the canvas painter afterwards.
#pragma once

#include <array>

#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/render/RenderActorPose.h"
#include "platform/render/RenderFrame.h"

namespace hl {

class World;
class GameObject;
class ModelRenderer;

class RenderFrameBuilder {
 public:
  // Answers an animation bool parameter of an object; the default reads
  // the animation controller on the object or its nearest parent.
  using ParameterSource = std::function<bool(const GameObject&, std::string_view)>;

  RenderFrameBuilder();
  void SetParameterSource(ParameterSource source) { parameters_ = std::move(source); }

  // Fills `frame` (cleared first) for a viewport of width x height.
  void Build(World& world, int width, int height, RenderFrame& frame) const;

  // The pose offset that a look adds at scaled time `now`, in the
  // object's local space (exposed for tests).
  static glm::mat4 PoseMatrix(const ModelLook& look, double now);

  // The joint matrices of a rigged model in `pose`: each joint turned
  // about the pivot its parts give, on top of the joint it rides on.
  static std::array<glm::mat4, kModelJointCount> JointMatrices(const std::vector<ModelPart>& parts,
                                                               const ActorPose& pose);

  // The shadow map's texels per screen pixel where the nearest caster
  // stands, and the fewest texels a side it gets.
  static constexpr float kShadowTexelsPerPixel = 2.0f;
  static constexpr int kFewestShadowTexels = 256;

 private:
  static constexpr float kNearestShadowPixel = 0.5f;  // metres: a caster nearer still counts as this near
  void AddModel(const ModelRenderer& renderer, double now, bool shadows, RenderFrame& frame) const;
  // The sun's view around the frame's shadow casters, and which opaque
  // parts lie in its reach.
  void FitShadowMap(RenderFrame& frame) const;
  // The map's texels a side for casters spanning `side` metres: as many as
  // the view can show where the nearest caster stands, in powers of two,
  // at most the quality's. A map far finer than the screen costs its
  // clear and its casters' fill every frame for nothing that shows.
  int ShadowMapTexels(const RenderFrame& frame, float side) const;
  // The view volume's six planes (inward normals), for culling.
  mutable std::array<glm::vec4, 6> planes_{};
  bool InView(const glm::mat4& model) const;
  void Add(std::vector<RenderInstance>& list, const glm::mat4& model, glm::vec4 colour, RenderFrame& frame) const;

  // How a rigged figure moves, seen from frame to frame: its speed over
  // the ground and the leg cycles done, by object id. Drawing keeps this
  // for itself; the figure never sees it.
  struct Motion {
    glm::vec3 position{0.0f};
    double time = 0.0;
    float speed = 0.0f;
    double phase = 0.0;
    double lastPhaseTime = 0.0;
    uint64_t frame = 0;
  };
  Motion& Track(const GameObject& object, double now) const;
  mutable std::unordered_map<uint64_t, Motion> motion_;
  mutable uint64_t frameCount_ = 0;
  mutable glm::vec3 eye_{0.0f};
  mutable float drawDistance_ = 1e9f;

  ParameterSource parameters_;
};

}  // namespace hl
