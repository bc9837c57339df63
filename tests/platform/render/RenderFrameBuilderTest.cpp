// What the renderer is asked to draw: visibility, grouping, looks driven by
// the animation controller, the active camera and the fallback view.
#include "platform/render/RenderFrameBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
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

// The centre of the first instance of `colour` (parts with a colour of
// their own: the mouth's inside rides on the head, the tongue on the jaw).
glm::vec3 CentreOf(const RenderFrame& f, glm::vec4 colour) {
  for (const auto& list : f.opaque)
    for (const RenderInstance& i : list)
      if (glm::length(i.colour - colour) < 1e-4f) return glm::vec3(i.model[3]);
  ADD_FAILURE() << "no part of that colour";
  return glm::vec3(0.0f);
}

// Legs that hang off the vertical (tapered parts tipped forward or back).
int SwungLimbs(const RenderFrame& f) {
  int n = 0;
  for (const RenderInstance& i : f.opaque[static_cast<int>(ModelShape::Taper)]) {
    glm::vec3 up = glm::normalize(glm::vec3(i.model[1]));
    n += std::fabs(up.z) > 0.08f && up.y > 0.7f;
  }
  return n;
}

// What the animator says is what the dog does: "Bark" opens the jaw, and
// the legs cycle while the dog moves, faster the faster it goes.
TEST(RenderFrameBuilderTest, AnimatorParametersAndSpeedPoseTheRiggedDog) {
  World world;
  RenderFrameBuilder builder;
  builder.SetParameterSource(FromAnimator);
  GameObject* dog = world.CreateObject("Dog");
  auto* animator = dog->AddComponent<Animator>();
  auto* r = dog->AddComponent<ModelRenderer>();
  r->SetModel("Dog2");
  r->AddActorLookRules();
  ASSERT_EQ(r->rig, ModelRig::Dog);
  const glm::vec4 mouth{0.45f, 0.12f, 0.14f, 1}, tongue{0.85f, 0.35f, 0.4f, 1};
  auto gape = [&] {
    RenderFrame f;
    builder.Build(world, 640, 360, f);
    return glm::distance(CentreOf(f, mouth), CentreOf(f, tongue));
  };
  world.StepFrames(3);
  const float shut = gape();
  animator->SetBool("Bark", true);
  EXPECT_GT(gape(), shut + 0.01f);
  animator->SetBool("Bark", false);

  // Standing, the legs hang straight; walked along, they swing.
  RenderFrame f;
  builder.Build(world, 640, 360, f);
  EXPECT_EQ(SwungLimbs(f), 0);
  auto crossings = [&](float speed) {
    int n = 0;
    float last = 0.0f;
    for (int i = 0; i < 120; ++i) {
      world.StepFrames(1, 1.0 / 60.0);
      dog->transform.SetPosition(dog->transform.position() + glm::vec3{0, 0, speed / 60.0f});
      RenderFrame g;
      builder.Build(world, 640, 360, g);
      // The first hind thigh's tilt: its sign flips twice a cycle.
      float tilt = 0.0f;
      for (const RenderInstance& inst : g.opaque[static_cast<int>(ModelShape::Taper)]) {
        glm::vec3 up = glm::normalize(glm::vec3(inst.model[1]));
        if (up.y > 0.7f) {
          tilt = up.z;
          break;
        }
      }
      if (i > 10 && (tilt > 0) != (last > 0) && std::fabs(tilt) > 1e-3f) ++n;
      if (std::fabs(tilt) > 1e-3f) last = tilt;
    }
    return n;
  };
  int slow = crossings(1.0f), fast = crossings(4.0f);
  EXPECT_GT(slow, 0);
  EXPECT_GT(fast, slow);
}

// A camera 2 m up at the origin, looking along +z, and an officer (an
// actor) on the ground `distance` ahead of it.
ModelRenderer* CameraAndOfficer(World& world, float distance) {
  auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 2, 0});
  auto* actor = world.CreateObject("Officer")->AddComponent<ModelRenderer>();
  actor->SetModel("Officer");
  actor->AddActorLookRules();
  actor->transform().SetPosition({0, 0, distance});
  return actor;
}

// Actors near the eye cast into the shadow map, farther ones get a round
// blob, and the lowest quality draws neither; props never cast.
TEST(RenderFrameBuilderTest, ActorsCastIntoTheMapNearTheEyeAndGetBlobsFarther) {
  struct Case {
    int quality;
    float distance;  // of the officer from the camera
    bool mapped;
    bool blob;
  } cases[] = {{2, 8.0f, true, false}, {1, 8.0f, true, false}, {1, 45.0f, false, true},
               {2, 45.0f, true, false}, {2, 80.0f, false, true}, {0, 8.0f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("quality " + std::to_string(c.quality) + " at " + std::to_string(c.distance) + " m");
    World world;
    RenderFrameBuilder builder;
    ModelRenderer* actor = CameraAndOfficer(world, c.distance);
    auto* crate = world.CreateObject("Crate")->AddComponent<ModelRenderer>();
    crate->SetModel("Crate");
    crate->transform().SetPosition({1.5f, 0, 6});
    world.app().SetQualityLevel(c.quality);
    RenderFrame f;
    builder.Build(world, 640, 360, f);
    std::size_t casters = 0;
    for (const auto& list : f.shadow.casters) casters += list.size();
    EXPECT_EQ(casters, c.mapped ? actor->parts.size() : 0u);
    if (c.mapped) {
      EXPECT_GE(f.shadow.size, RenderFrameBuilder::kFewestShadowTexels);
      EXPECT_LE(f.shadow.size, f.quality.shadowMapSize);
    } else {
      EXPECT_EQ(f.shadow.size, 0);
    }
    EXPECT_EQ(f.transparent[static_cast<int>(ModelShape::Cylinder)].size(), c.blob ? 1u : 0u);
  }
}

// The map is as fine as the view can show where the caster stands: finer
// for a nearer figure and a taller picture, up to the quality's size, and
// a power of two.
TEST(RenderFrameBuilderTest, ShadowMapTexelsFollowWhatTheViewShows) {
  auto sizeAt = [](float distance, int height) {
    World world;
    RenderFrameBuilder builder;
    CameraAndOfficer(world, distance);
    world.app().SetQualityLevel(2);
    RenderFrame f;
    builder.Build(world, height * 16 / 9, height, f);
    return f.shadow.size;
  };
  const int most = RenderQuality::ForLevel(2).shadowMapSize;
  int last = most;
  for (float distance : {2.0f, 6.0f, 12.0f, 24.0f, 40.0f}) {
    SCOPED_TRACE(std::to_string(distance) + " m");
    const int small = sizeAt(distance, 360), large = sizeAt(distance, 720);
    EXPECT_LE(small, last) << "a farther figure needs no finer map";
    EXPECT_GE(large, small) << "a taller picture shows more of it";
    EXPECT_EQ(large & (large - 1), 0) << large;
    EXPECT_LE(large, most);
    last = small;
  }
  EXPECT_EQ(sizeAt(2.0f, 720), most) << "a figure at the eye gets the whole map";
  EXPECT_LT(sizeAt(12.0f, 720), most) << "the map's clear and fill are not paid for texels the view cannot show";
  EXPECT_LT(sizeAt(24.0f, 720), sizeAt(6.0f, 720));
  EXPECT_GT(sizeAt(6.0f, 720), sizeAt(6.0f, 360));
}

// The sun's map: a point of the figure and the spot on the ground that its
// shadow falls on share the map's x, y, the ground lies deeper from the
// sun, the figure sits inside the map clear of its edge, and only parts in
// the map's reach sample it (the figure itself never does).
TEST(RenderFrameBuilderTest, ShadowMapLooksAlongTheSunAndMarksWhatItReaches) {
  World world;
  RenderFrameBuilder builder;
  auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 3, -8});
  auto* ground = world.CreateObject("Ground")->AddComponent<ModelRenderer>();
  ground->SetShape(ModelShape::Box, {40, 1, 40}, {0.5f, 0.5f, 0.5f, 1});
  ground->transform().SetPosition({0, -0.5f, 0});
  auto* away = world.CreateObject("FarCrate")->AddComponent<ModelRenderer>();
  away->SetShape(ModelShape::Box, {1, 1, 1}, {1, 0, 0, 1});
  away->transform().SetPosition({6, 0.5f, 12});
  auto* dog = world.CreateObject("Dog")->AddComponent<ModelRenderer>();
  dog->SetModel("Dog");
  dog->AddActorLookRules();
  dog->transform().SetPosition({2, 0, 3});
  RenderFrame f;
  builder.Build(world, 640, 360, f);
  ASSERT_FALSE(f.shadow.empty());
  const glm::mat4& m = f.shadow.worldToMap;
  auto map = [&](glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };

  const glm::vec3 d = glm::normalize(f.lightDirection);
  const glm::vec3 head{2.0f, 0.9f, 3.4f};
  const glm::vec3 spot = head + d * (head.y / -d.y);  // where its shadow lands
  EXPECT_NEAR(map(head).x, map(spot).x, 1e-4f);
  EXPECT_NEAR(map(head).y, map(spot).y, 1e-4f);
  EXPECT_LT(map(head).z, map(spot).z);
  EXPECT_GT(map(head + d).z, map(head).z);  // depth grows away from the sun

  for (const auto& list : f.shadow.casters)
    for (const RenderInstance& i : list) {
      glm::vec3 c = map(glm::vec3(i.model[3]));
      EXPECT_GT(c.x, 0.02f);
      EXPECT_LT(c.x, 0.98f);
      EXPECT_GT(c.y, 0.02f);
      EXPECT_LT(c.y, 0.98f);
      EXPECT_GT(c.z, 0.0f);
      EXPECT_LT(c.z, 1.0f);
    }
  auto role = [&](ModelShape s, glm::vec3 at) {
    for (const RenderInstance& i : f.opaque[static_cast<int>(s)])
      if (glm::length(glm::vec3(i.model[3]) - at) < 1e-3f) return i.coat.w;
    return -99.0f;
  };
  EXPECT_EQ(role(ModelShape::Box, {0, -0.5f, 0}), kShadowReceiver);
  EXPECT_EQ(role(ModelShape::Box, {6, 0.5f, 12}), 0.0f);
  int casterParts = 0, sampling = 0;
  for (const auto& list : f.opaque)
    for (const RenderInstance& i : list) {
      casterParts += i.coat.w == kShadowCaster;
      sampling += i.coat.w == kShadowReceiver;
    }
  EXPECT_GT(casterParts, 10);
  EXPECT_EQ(sampling, 1);  // the ground alone
}

// The quality level reaches the frame, and its draw distance leaves out
// what lies beyond it.
TEST(RenderFrameBuilderTest, QualityLevelSetsTheFramesCostsAndDrawDistance) {
  World world;
  RenderFrameBuilder builder;
  auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 1, 0});
  GameObject* far = world.CreateObject("Far");
  far->transform.SetPosition({0, 1, 120});
  far->AddComponent<ModelRenderer>()->SetShape(ModelShape::Box, {2, 2, 2}, {1, 1, 1, 1});
  RenderFrame frame;
  for (int level : {0, 1, 2}) {
    world.app().SetQualityLevel(level);
    builder.Build(world, 1280, 720, frame);
    EXPECT_EQ(frame.quality.samples, RenderQuality::ForLevel(level).samples) << level;
    EXPECT_EQ(frame.InstanceCount(), level == 0 ? 0u : 1u) << level;
  }
}

// Lower qualities draw fewer particles, and the same ones from frame to
// frame, so a thinned burst does not flicker.
TEST(RenderFrameBuilderTest, LowerQualitiesDrawASteadyShareOfTheParticles) {
  World world;
  RenderFrameBuilder builder;
  auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 1, -4});
  auto* burst = world.CreateObject("Burst")->AddComponent<ParticleSystem>();
  burst->maxParticles = 200;
  burst->gravity = glm::vec3(0.0f);
  burst->Emit(200);
  RenderFrame frame;
  auto drawn = [&](int level) {
    world.app().SetQualityLevel(level);
    builder.Build(world, 1280, 720, frame);
    std::vector<glm::vec3> at;
    for (const RenderInstance& i : frame.transparent[static_cast<int>(ModelShape::Sphere)]) at.push_back(i.model[3]);
    return at;
  };
  const std::size_t high = drawn(2).size(), medium = drawn(1).size();
  std::vector<glm::vec3> low = drawn(0);
  EXPECT_EQ(high, 200u);
  EXPECT_NEAR(double(medium), 120.0, 25.0);
  EXPECT_NEAR(double(low.size()), 50.0, 20.0);
  EXPECT_EQ(drawn(0), low) << "the same particles again";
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
