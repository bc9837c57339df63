// Scene to draw list. Poses are functions of the scaled clock, so a paused
// game holds its actors still, and they never touch the objects themselves:
// drawing must not change what the simulation sees.
#include "platform/render/RenderFrameBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"

namespace hl {

RenderFrameBuilder::RenderFrameBuilder() {
  parameters_ = [](const GameObject&, std::string_view) { return false; };
}

glm::mat4 RenderFrameBuilder::PoseMatrix(const ModelLook& look, double now) {
  glm::mat4 m(1.0f);
  for (ModelPose pose : look.poses) {
    switch (pose) {
      case ModelPose::None: break;
      case ModelPose::Bob:
        m = glm::translate(m, {0.0f, 0.08f * static_cast<float>(std::fabs(std::sin(now * 11.0))), 0.0f});
        break;
      case ModelPose::Pulse: {
        float s = 1.0f + 0.08f * static_cast<float>(std::sin(now * 22.0));
        m = glm::scale(m, {s, s, s});
        break;
      }
      case ModelPose::Lunge:
        m = glm::translate(m, {0.0f, 0.05f, 0.3f});
        m = glm::rotate(m, glm::radians(12.0f), {1.0f, 0.0f, 0.0f});
        break;
      case ModelPose::LieDown:
        m = glm::translate(m, {0.0f, 0.25f, 0.0f});
        m = glm::rotate(m, glm::radians(90.0f), {0.0f, 0.0f, 1.0f});
        break;
      case ModelPose::Raise:
        m = glm::rotate(m, glm::radians(-12.0f), {1.0f, 0.0f, 0.0f});
        break;
    }
  }
  return m;
}

void RenderFrameBuilder::AddModel(const ModelRenderer& renderer, double now, bool shadows, RenderFrame& frame) const {
  const GameObject& object = *renderer.gameObject();
  ModelLook look = renderer.ResolveLook([&](std::string_view p) { return parameters_(object, p); });
  glm::mat4 world = object.transform.LocalToWorld() * PoseMatrix(look, now);
  // Actors (models with look rules) get a soft round shadow at their feet,
  // which tells a player where a figure stands on a flat-lit ground; the
  // lowest graphics quality leaves them out.
  if (shadows && !renderer.lookRules.empty() && !renderer.parts.empty()) {
    glm::vec2 half{0.0f};
    for (const ModelPart& part : renderer.parts)
      half = glm::max(half, glm::abs(glm::vec2{part.offset.x, part.offset.z}) + glm::vec2{part.size.x, part.size.z} * 0.5f);
    glm::mat4 shadow = glm::translate(object.transform.LocalToWorld(), {0.0f, 0.02f, 0.0f});
    shadow = glm::scale(shadow, {half.x * 2.4f, 0.01f, half.y * 2.1f});
    frame.transparent[static_cast<int>(ModelShape::Cylinder)].push_back({shadow, {0.0f, 0.0f, 0.0f, 0.3f}});
  }
  bool running = std::find(look.poses.begin(), look.poses.end(), ModelPose::Bob) != look.poses.end();
  float stride = running ? static_cast<float>(std::sin(now * 11.0)) * 28.0f : 0.0f;
  for (const ModelPart& part : renderer.parts) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), part.offset);
    if (part.swing != 0.0f && stride != 0.0f) {
      glm::vec3 top{0.0f, part.size.y * 0.5f, 0.0f};
      local = glm::translate(local, top);
      local = glm::rotate(local, glm::radians(stride * part.swing), {1.0f, 0.0f, 0.0f});
      local = glm::translate(local, -top);
    }
    if (part.rotation != glm::vec3(0.0f)) local *= glm::mat4_cast(EulerToQuat(part.rotation));
    local = glm::scale(local, part.size);
    glm::vec4 colour = part.tintable ? part.colour * glm::vec4(glm::vec3(look.tint), 1.0f) : part.colour;
    auto& lists = colour.a < 0.999f ? frame.transparent : frame.opaque;
    lists[static_cast<int>(part.shape)].push_back({world * local, colour});
  }
}

void RenderFrameBuilder::Build(World& world, int width, int height, RenderFrame& frame) const {
  frame.Clear();
  frame.width = width;
  frame.height = height;
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  if (Camera* cam = Camera::Active(world)) {
    frame.hasCamera = true;
    frame.view = cam->ViewMatrix();
    frame.projection = cam->ProjectionMatrix(aspect);
    frame.eye = cam->transform().position();
    frame.background = cam->backgroundColour;
  } else {
    // No camera in the scene: an overview, so a scene under construction
    // still shows what it holds.
    frame.eye = {0.0f, 12.0f, -18.0f};
    frame.view = glm::lookAt(frame.eye, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    frame.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 500.0f);
  }
  double now = world.time().now();
  bool shadows = world.app().qualityLevel() > 0;
  for (ModelRenderer* r : world.FindObjectsOfType<ModelRenderer>()) AddModel(*r, now, shadows, frame);
}

}  // namespace hl
