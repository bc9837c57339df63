// Paw sounds in step with the drawn legs.
#include "mission/DogFootsteps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderActorPose.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

constexpr double kPlay = 6.1;

// The requests pile up over the world's life, so callers compare two readings. A name counts when
// it starts with the prefix, and -1 means the backend does not record.
int PlayedSteps(World& world) {
  auto* rec = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(world).backend());
  if (!rec) return -1;
  int n = 0;
  for (const std::string& r : rec->requests()) n += r.rfind("play Footstep", 0) == 0;
  return n;
}

TEST(DogFootstepsTest, OneStepSoundPerPawContactAtTheDrawnLegsCadence) {
  // Below zero, so that the first case, standing still with 0 steps, still counts as more than
  // before.
  int previous = -1;
  for (float stick : {0.0f, 0.6f, 1.0f}) {
    SCOPED_TRACE(stick);
    MissionWorld m;
    m.Load(4);
    m.AdvanceTo(kPlay);
    GameObject* dog = Player::Instance()->gameObject();
    m.Axes(0.0f, stick);
    m.Advance(1.0);  // up to speed
    DogFootsteps& steps = *dog->GetComponent<DogFootsteps>();
    const int before = steps.stepsPlayed();
    const int soundsBefore = PlayedSteps(*m.world);
    m.Advance(2.0);
    const int made = steps.stepsPlayed() - before;
    const ModelRenderer* model = dog->GetComponentInChildren<ModelRenderer>(true);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->rig, ModelRig::None);
    glm::vec3 v = dog->GetComponent<Rigidbody>()->velocity();
    // Falling or bouncing does not move the legs, so just the ground speed counts.
    v.y = 0.0f;
    // The length of the first matrix column is the model's scale along x. Dividing by it gives the
    // speed in the model's own units, which the cycle rate expects.
    const float scale = glm::length(glm::vec3(model->transform().LocalToWorld()[0]));
    // Two landings a leg cycle, at the cycle rate the renderer poses the legs with.
    const float expected = glm::length(v) < 0.1f ? 0.0f : 2.0f * 2.0f * RenderActorPose::CycleRate(model->rig, glm::length(v) / scale);
    // At 1.5 cycles a second, 2 landings over 2 seconds give 6 steps. The window can open and
    // close in mid-cycle, so one step more or less is accepted.
    EXPECT_NEAR(made, expected, 1.01f);
    if (stick == 0.0f) EXPECT_EQ(made, 0) << "no steps standing still";
    EXPECT_GT(made, previous) << "faster running, more steps";
    previous = made;
    EXPECT_EQ(PlayedSteps(*m.world) - soundsBefore, made) << "each landing is heard once";
  }
}

}  // namespace
}  // namespace hl
