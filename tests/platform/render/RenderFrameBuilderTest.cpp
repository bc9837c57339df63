// What the renderer is asked to draw: visibility, grouping, looks driven by
// the animation controller, the active camera and the fallback view.
#include "platform/render/RenderFrameBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animator.h"

namespace hl {
namespace {

bool FromAnimator(const GameObject& object, std::string_view p) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Animator* a = o->GetComponent<Animator>()) return a->GetBool(p);
  return false;
}

int Count(const RenderFrame& f, ModelShape s) { return static_cast<int>(f.opaque[static_cast<int>(s)].size()); }

TEST(RenderFrameBuilderTest, DrawsPartsOfLiveRenderersGroupedByShape) {
  World world;
  RenderFrameBuilder builder;
  RenderFrame frame;
  auto* box = world.CreateObject("Crate")->AddComponent<ModelRenderer>();
  box->SetShape(ModelShape::Box, {1, 2, 3}, {1, 0, 0, 1});
  auto* zone = world.CreateObject("Zone")->AddComponent<ModelRenderer>();
  zone->SetShape(ModelShape::Cylinder, {4, 0.1f, 4}, {1, 0, 0, 0.5f});
  auto* hidden = world.CreateObject("Hidden")->AddComponent<ModelRenderer>();
  hidden->SetShape(ModelShape::Sphere, {1, 1, 1}, {1, 1, 1, 1});
  hidden->gameObject()->SetActive(false);
  auto* off = world.CreateObject("Off")->AddComponent<ModelRenderer>();
  off->SetShape(ModelShape::Sphere, {1, 1, 1}, {1, 1, 1, 1});
  off->SetEnabled(false);

  builder.Build(world, 640, 360, frame);
  EXPECT_EQ(Count(frame, ModelShape::Box), 1);
  EXPECT_EQ(Count(frame, ModelShape::Sphere), 0);
  EXPECT_EQ(frame.transparent[static_cast<int>(ModelShape::Cylinder)].size(), 1u);
  EXPECT_EQ(frame.InstanceCount(), 2u);
  // The part's size becomes the instance's scale.
  const glm::mat4& m = frame.opaque[0][0].model;
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(m[1])), 2.0f);
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(m[2])), 3.0f);
}

TEST(RenderFrameBuilderTest, ParentAnimatorParametersTintAndPoseTheModel) {
  World world;
  RenderFrameBuilder builder;
  builder.SetParameterSource(FromAnimator);
  GameObject* criminal = world.CreateObject("Criminal");
  auto* animator = criminal->AddComponent<Animator>();
  GameObject* body = world.CreateObject("Body", criminal);
  auto* r = body->AddComponent<ModelRenderer>();
  r->SetShape(ModelShape::Box, {0.5f, 1.8f, 0.3f}, {0.8f, 0.2f, 0.2f, 1}, {0, 0.9f, 0});
  r->AddActorLookRules();

  RenderFrame standing, busted;
  builder.Build(world, 640, 360, standing);
  animator->SetBool("Busted", true);
  builder.Build(world, 640, 360, busted);
  const RenderInstance& a = standing.opaque[0][0];
  const RenderInstance& b = busted.opaque[0][0];
  EXPECT_EQ(a.colour, (glm::vec4{0.8f, 0.2f, 0.2f, 1}));
  EXPECT_LT(b.colour.r, a.colour.r);  // greyed out
  // Lying down: the part's long axis now runs along the ground.
  glm::vec3 upAxis = glm::vec3(b.model[1]);
  EXPECT_NEAR(upAxis.y, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(upAxis), 1.8f, 1e-4f);
  // Drawing never writes to the scene.
  EXPECT_EQ(body->transform.localPosition, glm::vec3(0.0f));
}

TEST(RenderFrameBuilderTest, LimbsSwingOnlyWhileRunning) {
  World world;
  RenderFrameBuilder builder;
  builder.SetParameterSource(FromAnimator);
  GameObject* dog = world.CreateObject("Dog");
  auto* animator = dog->AddComponent<Animator>();
  auto* r = dog->AddComponent<ModelRenderer>();
  r->SetModel("Dog");
  r->AddActorLookRules();
  auto legAxes = [&] {
    RenderFrame f;
    builder.Build(world, 640, 360, f);
    std::vector<glm::vec3> axes;
    for (const RenderInstance& i : f.opaque[static_cast<int>(ModelShape::Cylinder)]) axes.push_back(glm::vec3(i.model[1]));
    axes.resize(4);  // the four legs come first; the tail is set at an angle
    return axes;
  };
  world.StepFrames(3);  // a moment where the stride is not at its centre
  std::vector<glm::vec3> standing = legAxes();
  for (const glm::vec3& a : standing) EXPECT_NEAR(a.z, 0.0f, 1e-5f);  // legs straight down
  animator->SetBool("Run", true);
  std::vector<glm::vec3> running = legAxes();
  ASSERT_EQ(running.size(), standing.size());
  int swung = 0;
  for (const glm::vec3& a : running) swung += std::fabs(a.z) > 1e-3f;
  EXPECT_EQ(swung, 4);
}

TEST(RenderFrameBuilderTest, ActorsCastShadowsExceptAtLowestQuality) {
  World world;
  RenderFrameBuilder builder;
  auto* actor = world.CreateObject("Officer")->AddComponent<ModelRenderer>();
  actor->SetModel("Officer");
  actor->AddActorLookRules();
  world.CreateObject("Crate")->AddComponent<ModelRenderer>()->SetModel("Crate");
  auto shadows = [&] {
    RenderFrame f;
    builder.Build(world, 640, 360, f);
    return f.transparent[static_cast<int>(ModelShape::Cylinder)].size();
  };
  EXPECT_EQ(shadows(), 1u);  // the officer's, not the crate's
  world.app().SetQualityLevel(0);
  EXPECT_EQ(shadows(), 0u);
}

TEST(RenderFrameBuilderTest, UsesActiveCameraElseAnOverview) {
  World world;
  RenderFrameBuilder builder;
  RenderFrame frame;
  builder.Build(world, 1280, 720, frame);
  EXPECT_FALSE(frame.hasCamera);
  glm::vec4 origin = frame.projection * frame.view * glm::vec4(0, 0, 0, 1);
  EXPECT_NEAR(origin.x / origin.w, 0.0f, 1e-4f);  // the overview looks at the origin

  auto* cam = world.CreateObject("DogCamera")->AddComponent<Camera>();
  cam->transform().SetPosition({3, 2, 1});
  cam->backgroundColour = {0, 0, 0, 1};
  builder.Build(world, 1280, 720, frame);
  EXPECT_TRUE(frame.hasCamera);
  EXPECT_EQ(frame.eye, (glm::vec3{3, 2, 1}));
  EXPECT_EQ(frame.background, (glm::vec4{0, 0, 0, 1}));
}

// Parts outside the camera's view are left out; a large part whose centre
// is off screen but which reaches into view is kept.
TEST(RenderFrameBuilderTest, LeavesOutWhatTheCameraCannotSee) {
  World world;
  RenderFrameBuilder builder;
  RenderFrame frame;
  auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 1, 0});  // looks along +z
  struct Case { const char* name; glm::vec3 at; glm::vec3 size; bool drawn; };
  const Case cases[] = {
      {"ahead", {0, 1, 10}, {1, 1, 1}, true},
      {"behind", {0, 1, -10}, {1, 1, 1}, false},
      {"far left", {-200, 1, 10}, {1, 1, 1}, false},
      {"wide, centre off screen", {-30, 1, 10}, {80, 1, 1}, true},
      {"beyond the far plane", {0, 1, 5000}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    GameObject* o = world.CreateObject(c.name);
    o->transform.SetPosition(c.at);
    o->AddComponent<ModelRenderer>()->SetShape(ModelShape::Box, c.size, {1, 1, 1, 1});
    builder.Build(world, 1280, 720, frame);
    EXPECT_EQ(frame.InstanceCount(), c.drawn ? 1u : 0u) << c.name;
    EXPECT_EQ(frame.culled, c.drawn ? 0 : 1) << c.name;
    world.Destroy(o);
    world.ApplyEndOfFrame();
  }
}

TEST(RenderFrameBuilderTest, PosesFollowTheScaledClockAndStopWhenPaused) {
  ModelLook running;
  running.poses = {ModelPose::Bob};
  glm::mat4 t1 = RenderFrameBuilder::PoseMatrix(running, 0.1);
  glm::mat4 t2 = RenderFrameBuilder::PoseMatrix(running, 0.1);
  glm::mat4 t3 = RenderFrameBuilder::PoseMatrix(running, 0.2);
  EXPECT_EQ(t1, t2);
  EXPECT_NE(t1, t3);
  EXPECT_EQ(RenderFrameBuilder::PoseMatrix(ModelLook{}, 5.0), glm::mat4(1.0f));
}

}  // namespace
}  // namespace hl
