// Model parts from the library and look rules from animation parameters.
#include "platform/render/ModelRenderer.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderModelLibrary.h"

namespace hl {
namespace {

// Drives model building and look resolution without drawing anything. One test walks the library's
// own name list, so a newly listed model is covered with no edit here. Another takes the fallback
// path of SetModel, and the last feeds ResolveLook a predicate in place of an animator, so
// parameters can be switched by hand between calls.
TEST(ModelRendererTest, EveryLibraryModelHasVisiblePartsAndTakesMainColour) {
  for (const std::string& name : RenderModelLibrary::Names()) {
    auto parts = RenderModelLibrary::Build(name, {0.1f, 0.9f, 0.1f, 1.0f});
    ASSERT_TRUE(parts) << name;
    ASSERT_FALSE(parts->empty()) << name;
    bool recoloured = false;
    for (const ModelPart& p : *parts) {
      EXPECT_GT(p.size.x + p.size.y + p.size.z, 0.0f) << name;
      // Exact float equality holds because a tintable part carries the passed colour unchanged;
      // one such part per model is enough.
      if (p.tintable && p.colour == glm::vec4{0.1f, 0.9f, 0.1f, 1.0f}) recoloured = true;
    }
    EXPECT_TRUE(recoloured) << name;
  }
}

TEST(ModelRendererTest, UnknownModelLogsAndLeavesVisibleStandIn) {
  // The log is shared through static calls, so an earlier test's message could otherwise satisfy
  // the check.
  Log::Clear();
  World world;
  auto* r = world.CreateObject("Thing")->AddComponent<ModelRenderer>();
  r->SetModel("Spaceship");
  EXPECT_TRUE(Log::Contains("unknown model \"Spaceship\""));
  ASSERT_EQ(r->parts.size(), 1u);
  EXPECT_EQ(r->parts[0].colour, (glm::vec4{1, 0, 1, 1}));
}

TEST(ModelRendererTest, LookCombinesPosesOfSetParametersLaterTintWins) {
  World world;
  auto* r = world.CreateObject("Criminal")->AddComponent<ModelRenderer>();
  r->AddActorLookRules();
  std::set<std::string, std::less<>> on;
  // Captures the set by reference: reassigning it below changes the answers. std::less<> lets
  // count() take a string_view without building a string.
  auto isSet = [&](std::string_view p) { return on.count(p) > 0; };

  ModelLook idle = r->ResolveLook(isSet);
  EXPECT_EQ(idle.tint, glm::vec4(1.0f));
  EXPECT_TRUE(idle.poses.empty());

  on = {"Run"};
  ModelLook running = r->ResolveLook(isSet);
  EXPECT_EQ(running.tint, glm::vec4(1.0f));  // running keeps the colours
  EXPECT_EQ(running.poses, std::vector<ModelPose>{ModelPose::Bob});

  on = {"Run", "Busted"};
  ModelLook caught = r->ResolveLook(isSet);
  EXPECT_EQ(caught.poses, (std::vector<ModelPose>{ModelPose::Bob, ModelPose::LieDown}));
  EXPECT_LT(caught.tint.r, 1.0f);
  // A std::set would give Busted before Run, so this order comes from the rules.
  EXPECT_EQ(caught.activeParameters, (std::vector<std::string>{"Run", "Busted"}));
}

}  // namespace
}  // namespace hl
