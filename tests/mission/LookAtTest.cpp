// LookAt turns its object toward the regular dog of the chosen set.
#include "mission/LookAt.h"

#include <gtest/gtest.h>

#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

TEST(LookAtTest, KeepsTurningTowardTheChosenDog) {
  MissionWorld m;
  m.Load(4, 2);
  GameObject* bystander = m.lm().Levels[3]->FindChild("Bystander1");
  ASSERT_NE(bystander, nullptr);
  m.AdvanceTo(6.5);
  EXPECT_EQ(bystander->GetComponent<LookAt>()->Target, &m.lm().Dogs[1]->transform);
  m.lm().Dogs[1]->transform.SetPosition(bystander->transform.position() + glm::vec3{10, 0, 0});
  m.Advance(0.05);
  EXPECT_GT(glm::dot(bystander->transform.forward(), glm::vec3{1, 0, 0}), 0.99f);
}

}  // namespace
}  // namespace hl
