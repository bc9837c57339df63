// Paw sounds in step with the distance the dog covers.
#include "mission/DogFootsteps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSystem.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

constexpr double kPlay = 6.1;

int PlayedSteps(World& world) {
  auto* rec = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(world).backend());
  if (!rec) return -1;
  int n = 0;
  for (const std::string& r : rec->requests()) n += r.rfind("play Footstep", 0) == 0;
  return n;
}

TEST(DogFootstepsTest, OneStepSoundPerPawContactAtAnySpeed) {
  for (float stick : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(stick);
    MissionWorld m;
    m.Load(4);
    m.AdvanceTo(kPlay);
    m.Advance(0.3);
    GameObject* dog = Player::Instance()->gameObject();
    DogFootsteps& steps = *dog->GetComponent<DogFootsteps>();
    const int before = steps.stepsPlayed();
    const int soundsBefore = PlayedSteps(*m.world);
    glm::vec3 from = dog->transform.position();
    m.Axes(0.0f, stick);
    m.Advance(2.0);
    glm::vec3 to = dog->transform.position();
    from.y = to.y = 0.0f;
    const float covered = glm::distance(from, to);
    // Two landings a stride: the count follows the distance, not the time.
    const int expected = static_cast<int>(std::floor(2.0f * covered / steps.StrideLength));
    const int made = steps.stepsPlayed() - before;
    EXPECT_NEAR(made, expected, 1) << covered << " units";
    if (stick == 0.0f) EXPECT_EQ(made, 0) << "no steps standing still";
    if (stick == 1.0f) EXPECT_GE(made, 12);
    EXPECT_EQ(PlayedSteps(*m.world) - soundsBefore, made) << "each landing is heard once";
  }
}

}  // namespace
}  // namespace hl
