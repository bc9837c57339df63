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
#include "platform/i18n/Localization.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderActorPose.h"
#include "platform/render/TextMesh.h"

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

std::array<glm::mat4, kModelJointCount> RenderFrameBuilder::JointMatrices(const std::vector<ModelPart>& parts,
                                                                          const ActorPose& pose) {
  std::array<glm::vec3, kModelJointCount> pivots{};
  std::array<bool, kModelJointCount> known{};
  for (const ModelPart& part : parts) {
    int j = static_cast<int>(part.joint);
    if (!known[j]) {
      known[j] = true;
      pivots[j] = part.pivot;
    }
  }
  std::array<glm::mat4, kModelJointCount> m;
  m[0] = glm::mat4(1.0f);
  // Parents come before their children in the joint order.
  for (int j = 1; j < kModelJointCount; ++j) {
    const ModelJoint joint = static_cast<ModelJoint>(j);
    glm::mat4 local = glm::translate(glm::mat4(1.0f), pivots[j]);
    const glm::vec3& r = pose.joints[j];
    if (r != glm::vec3(0.0f)) local *= glm::mat4_cast(EulerToQuat(r));
    if (joint == ModelJoint::Torso && pose.breath != 1.0f) local = glm::scale(local, glm::vec3(pose.breath));
    local = glm::translate(local, -pivots[j]);
    m[j] = m[static_cast<int>(JointParent(joint))] * local;
  }
  return m;
}

RenderFrameBuilder::Motion& RenderFrameBuilder::Track(const GameObject& object, double now) const {
  glm::vec3 at = object.transform.position();
  auto [it, fresh] = motion_.try_emplace(object.id());
  Motion& m = it->second;
  if (fresh) {
    m.position = at;
    m.time = now;
    m.lastPhaseTime = now;
  }
  double dt = now - m.time;
  if (dt > 1e-5) {
    glm::vec3 d = at - m.position;
    d.y = 0.0f;
    // A jump (a restart, a teleport) is not a run.
    float v = std::min(glm::length(d) / static_cast<float>(dt), 14.0f);
    float k = static_cast<float>(std::min(1.0, dt * 10.0));
    m.speed += (v - m.speed) * k;
    if (m.speed < 0.02f) m.speed = 0.0f;
    m.position = at;
    m.time = now;
  } else if (dt < 0.0) {
    m.position = at;
    m.time = now;
  }
  m.frame = frameCount_;
  return m;
}

void RenderFrameBuilder::AddModel(const ModelRenderer& renderer, double now, bool shadows, RenderFrame& frame) const {
  const GameObject& object = *renderer.gameObject();
  if (!renderer.mainTexture.empty() || !renderer.emissionTexture.empty()) {
    // A picture: the first part's face, as a flat panel.
    if (renderer.parts.empty()) return;
    const ModelPart& part = renderer.parts.front();
    glm::mat4 m = object.transform.LocalToWorld() * glm::translate(glm::mat4(1.0f), part.offset);
    if (part.rotation != glm::vec3(0.0f)) m *= glm::mat4_cast(EulerToQuat(part.rotation));
    m = glm::scale(m, {part.size.x, part.size.y, 1.0f});
    if (!InView(m)) {
      ++frame.culled;
      return;
    }
    RenderPanel p;
    p.model = m;
    p.colour = part.colour;
    p.image = renderer.mainTexture.empty() ? renderer.emissionTexture : renderer.mainTexture;
    p.emission = renderer.emissionTexture.empty() ? 0.0f : 1.0f;
    frame.panels.push_back(std::move(p));
    return;
  }
  ModelLook look = renderer.ResolveLook([&](std::string_view p) { return parameters_(object, p); });
  const glm::mat4 objectWorld = object.transform.LocalToWorld();
  const bool rigged = renderer.rig != ModelRig::None;
  glm::mat4 world(1.0f);
  std::array<glm::mat4, kModelJointCount> joints;
  glm::vec4 tint = look.tint;
  if (rigged) {
    auto has = [&](std::string_view p) {
      return std::find(look.activeParameters.begin(), look.activeParameters.end(), p) != look.activeParameters.end();
    };
    Motion& motion = Track(object, now);
    ActorPoseInput in;
    in.rig = renderer.rig;
    in.run = has("Run");
    in.bark = has("Bark");
    in.attack = has("Attack");
    in.pickBag = has("PickBag");
    in.aim = has("Aim");
    in.busted = has("Busted");
    float scale = std::max(1e-3f, glm::length(glm::vec3(objectWorld[0])));
    in.speed = motion.speed / scale;
    if (in.run && in.speed < RenderActorPose::kStillSpeed) in.speed = RenderActorPose::kNominalRunSpeed;
    // The leg cycle advances with the ground covered, so feet do not slide.
    motion.phase += RenderActorPose::CycleRate(in.rig, in.speed) * std::max(0.0, now - motion.lastPhaseTime);
    motion.lastPhaseTime = now;
    in.gaitPhase = motion.phase;
    in.time = now + static_cast<double>(object.id() % 97) * 0.37;
    ActorPose pose = RenderActorPose::Compute(in);
    world = objectWorld * glm::translate(glm::mat4(1.0f), pose.rootOffset);
    if (pose.rootRotation != glm::vec3(0.0f)) world *= glm::mat4_cast(EulerToQuat(pose.rootRotation));
    joints = JointMatrices(renderer.parts, pose);
    // A rigged figure shows what it does by moving; only a caught one greys.
    tint = in.busted ? look.tint : glm::vec4(1.0f);
  } else {
    world = objectWorld * PoseMatrix(look, now);
  }
  // Actors (models with look rules) near the eye cast into the sun's shadow
  // map; farther ones get a soft round shadow at their feet; the lowest
  // graphics quality leaves both out.
  const bool actor = !renderer.lookRules.empty() && !renderer.parts.empty();
  const bool caster = actor && frame.quality.shadowMapSize > 0 &&
                      glm::length(glm::vec3(objectWorld[3]) - eye_) <= frame.quality.shadowDistance;
  if (shadows && actor && !caster) {
    glm::vec2 half{0.0f};
    for (const ModelPart& part : renderer.parts)
      half = glm::max(half, glm::abs(glm::vec2{part.offset.x, part.offset.z}) + glm::vec2{part.size.x, part.size.z} * 0.5f);
    glm::mat4 shadow = glm::translate(objectWorld, {0.0f, 0.025f, 0.0f});
    shadow = glm::scale(shadow, {half.x * 2.0f + 0.15f, 0.01f, half.y * 1.6f + 0.15f});
    auto& list = frame.transparent[static_cast<int>(ModelShape::Cylinder)];
    std::size_t before = list.size();
    Add(list, shadow, {0.0f, 0.0f, 0.0f, 0.42f}, frame);
    if (list.size() > before) list.back().coat.x = static_cast<float>(ModelCoat::Blob);
  }
  bool running = !rigged && std::find(look.poses.begin(), look.poses.end(), ModelPose::Bob) != look.poses.end();
  float stride = running ? static_cast<float>(std::sin(now * 11.0)) * 28.0f : 0.0f;
  const float seed = static_cast<float>(object.id() % 13) * 1.7f;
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
    glm::vec4 colour = part.tintable ? part.colour * glm::vec4(glm::vec3(tint), 1.0f) : part.colour;
    auto& lists = colour.a < 0.999f ? frame.transparent : frame.opaque;
    auto& list = lists[static_cast<int>(part.shape)];
    glm::mat4 model = rigged ? world * joints[static_cast<int>(part.joint)] * local : world * local;
    std::size_t before = list.size();
    Add(list, model, colour, frame);
    if (list.size() > before && part.coat != ModelCoat::None) {
      list.back().coat = {static_cast<float>(part.coat), part.patternScale, seed, 0.0f};
      list.back().colour2 = part.colour2 * glm::vec4(glm::vec3(tint), 1.0f);
    }
    // A caster's parts go into the map whether or not they are in view:
    // a figure just off screen still throws its shadow onto it.
    if (caster && colour.a >= 0.999f) {
      if (list.size() > before) list.back().coat.w = kShadowCaster;
      frame.shadow.casters[static_cast<int>(part.shape)].push_back({model, colour});
    }
  }
}

namespace {

// An instance's centre and the radius of a sphere that holds it (every
// shape fits the unit cube about its origin).
float BoundingRadius(const glm::mat4& model) {
  return 0.8661f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                             glm::length(glm::vec3(model[2]))});
}

}  // namespace

int RenderFrameBuilder::ShadowMapTexels(const RenderFrame& frame, float side) const {
  const int most = frame.quality.shadowMapSize;
  // Only a perspective view has a pixel that grows with distance.
  const float focal = frame.projection[1][1];
  if (frame.projection[2][3] == 0.0f || focal <= 0.0f || frame.height <= 0) return most;
  // Where the nearest caster stands, one pixel spans this much of the world.
  float nearest = 1e30f;
  for (const auto& list : frame.shadow.casters)
    for (const RenderInstance& i : list)
      nearest = std::min(nearest, glm::length(glm::vec3(i.model[3]) - eye_) - BoundingRadius(i.model));
  nearest = std::max(nearest, kNearestShadowPixel);
  const float pixel = 2.0f * nearest / (focal * static_cast<float>(frame.height));
  // A shadow on the ground stretches by the sun's slant; the map gets
  // kShadowTexelsPerPixel texels a pixel on top, so the soft edge of the
  // filtered map stays under a pixel and the picture looks as at full size.
  const float slant = std::max(0.25f, std::fabs(glm::normalize(frame.lightDirection).y));
  const float wanted = side / (pixel * slant) * kShadowTexelsPerPixel;
  int texels = kFewestShadowTexels;
  while (texels < most && static_cast<float>(texels) < wanted) texels *= 2;
  return std::min(texels, most);
}

void RenderFrameBuilder::FitShadowMap(RenderFrame& frame) const {
  RenderShadowMap& map = frame.shadow;
  if (frame.quality.shadowMapSize <= 0 || map.empty()) return;
  map.size = frame.quality.shadowMapSize;
  // The sun's view: looking along the light, so a point and its shadow
  // share the map's x, y, and the depth grows away from the sun.
  const glm::vec3 d = glm::normalize(frame.lightDirection);
  const glm::vec3 up = std::fabs(d.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::mat4 sunView = glm::lookAt(glm::vec3(0.0f), d, up);
  glm::vec3 lo{1e30f}, hi{-1e30f};
  for (const auto& list : map.casters)
    for (const RenderInstance& i : list) {
      glm::vec3 c = glm::vec3(sunView * i.model[3]);
      float r = BoundingRadius(i.model);
      lo = glm::min(lo, c - glm::vec3(r));
      hi = glm::max(hi, c + glm::vec3(r));
    }
  // A square area, its side in whole half metres and its centre on the
  // texel grid, so a still figure's shadow edge does not crawl as others
  // move; a margin keeps the casters off the map's edge texels, which
  // clamp to everything beyond it.
  const float side = std::ceil((std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f) * 2.0f) * 0.5f;
  map.size = ShadowMapTexels(frame, side);
  const float texel = side / static_cast<float>(map.size);
  glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
  centre = glm::floor(centre / texel) * texel;
  // The view looks down -z: the nearest caster point is at -hi.z. The
  // shadows reach receivers well past the casters, but beyond the far
  // plane is as unshadowed as the cleared map, so the range only needs to
  // cover the casters themselves with some room.
  const float nearPlane = -hi.z - 0.5f, farPlane = -lo.z + 0.5f;
  const glm::mat4 ortho = glm::ortho(centre.x - side / 2, centre.x + side / 2, centre.y - side / 2,
                                     centre.y + side / 2, nearPlane, farPlane);
  // Clip space (-1..1) to the map's 0..1.
  const glm::mat4 toUnit = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
  map.worldToMap = toUnit * ortho * sunView;
  // Parts that the map's area reaches from the casters' height down sample
  // it; the rest keep the cheaper program.
  const float sideHalf = side / 2;
  for (auto& list : frame.opaque)
    for (RenderInstance& i : list) {
      if (i.coat.w == kShadowCaster) continue;
      glm::vec3 c = glm::vec3(sunView * i.model[3]);
      float r = BoundingRadius(i.model);
      if (std::fabs(c.x - centre.x) > sideHalf + r) continue;
      if (-c.z + r < nearPlane) continue;  // wholly between the sun and the casters
      i.coat.w = kShadowReceiver;
    }
}

// Every shape fits the unit cube about its origin, so a sphere of half the
// cube's diagonal, scaled by the longest axis, holds the instance.
bool RenderFrameBuilder::InView(const glm::mat4& model) const {
  glm::vec3 centre(model[3]);
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
  float radius = 0.8661f * scale;
  if (glm::length(centre - eye_) - radius > drawDistance_) return false;
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

void RenderFrameBuilder::Add(std::vector<RenderInstance>& list, const glm::mat4& model, glm::vec4 colour,
                             RenderFrame& frame) const {
  if (!InView(model)) {
    ++frame.culled;
    return;
  }
  list.push_back({model, colour});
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
    // Mirrored in x like Camera::ViewMatrix, so +x is on screen right.
    frame.view = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) *
                 glm::lookAt(frame.eye, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    frame.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 500.0f);
  }
  // Planes of the clip volume from the combined matrix (rows summed and
  // differenced), normalised so distances are in world units.
  glm::mat4 vp = frame.projection * frame.view;
  auto row = [&vp](int i) { return glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : planes_) p /= std::max(1e-6f, glm::length(glm::vec3(p)));
  double now = world.time().now();
  frame.quality = RenderQuality::ForLevel(world.app().qualityLevel());
  eye_ = frame.eye;
  drawDistance_ = frame.quality.drawDistance;
  ++frameCount_;
  world.ForEachComponentOfType<ModelRenderer>([&](ModelRenderer& r) { AddModel(r, now, frame.quality.shadows, frame); });
  FitShadowMap(frame);
  std::erase_if(motion_, [&](const auto& entry) { return entry.second.frame != frameCount_; });
  // Particles are unlit-looking soft spheres in the transparent pass: one
  // instance each, no shadow, so an effect costs what a few props do.
  world.ForEachComponentOfType<ParticleSystem>([&](ParticleSystem& ps) {
    auto& list = frame.transparent[static_cast<int>(ModelShape::Sphere)];
    for (const Particle& p : ps.particles()) {
      // A lower quality draws a steady share of them: each particle's own
      // random life picks it, so the same ones stay shown frame to frame.
      float pick = p.life * 1000.0f;
      if (pick - std::floor(pick) >= frame.quality.particleShare) continue;
      glm::vec4 colour = ps.ColourOf(p);
      if (colour.a <= 0.01f) continue;
      colour.a = std::min(colour.a, 0.99f);
      const float size = ps.SizeOf(p);
      Add(list, glm::scale(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(size)), colour, frame);
    }
  });
  world.ForEachComponentOfType<TextMesh>([&](TextMesh& t) {
    if (t.text.empty()) return;
    glm::mat4 m = t.transform().LocalToWorld();
    // Culled by the widest the text may be.
    if (!InView(glm::scale(m, glm::vec3(std::max(t.width, t.height))))) {
      ++frame.culled;
      return;
    }
    RenderPanel p;
    p.model = m;
    p.colour = t.colour;
    p.text = Localization::Shown(world, t.text);
    p.bold = t.bold;
    p.textHeight = t.height;
    p.textWidth = t.width;
    p.emission = t.emissive ? 1.0f : 0.0f;
    frame.panels.push_back(std::move(p));
  });
}

}  // namespace hl
