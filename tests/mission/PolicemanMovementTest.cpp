// The policeman follows the point near the dog and aims only after the catch.
#include "mission/PolicemanMovement.h"

#include <gtest/gtest.h>

#include "platform/ui/Animator.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

TEST(PolicemanMovementTest, FollowsTheDogsPointAndAimsOnlyAfterTheCatch) {
  MissionWorld m;
  m.Load(4, 2);
  PolicemanMovement& police = *PolicemanMovement::Instance();
  EXPECT_EQ(police.Target, m.lm().PoliceManTargets[1]);
  Animator& anim = *police.PoliceAnimator;
  // Far from his point: he runs toward it at his speed.
  police.transform().SetPosition(police.Target->transform.position() + glm::vec3{20, 0, 0});
  m.Advance(0.5);
  EXPECT_TRUE(anim.GetBool("Run"));
  EXPECT_NEAR(glm::distance(police.transform().position(), police.Target->transform.position()), 17.0f, 0.15f);
  EXPECT_GT(glm::dot(glm::normalize(police.Target->transform.position() - police.transform().position()),
                     police.transform().forward()),
            0.99f)
      << "he runs facing his point";
  m.Advance(4.0);
  EXPECT_EQ(police.DistanceFromTarget, 0);
  EXPECT_FALSE(anim.GetBool("Run"));
  EXPECT_FALSE(anim.GetBool("Aim"));
  m.gm().IsBusted = true;
  m.Advance(0.05);
  EXPECT_TRUE(anim.GetBool("Aim"));
  glm::vec3 to = m.criminal()->transform.position() - police.transform().position();
  EXPECT_GT(glm::dot(glm::normalize(to), police.transform().forward()), 0.99f);
  // "Aim" is never cleared, even when he runs again.
  police.transform().SetPosition(police.Target->transform.position() + glm::vec3{5, 0, 0});
  m.Advance(0.1);
  EXPECT_TRUE(anim.GetBool("Run"));
  EXPECT_TRUE(anim.GetBool("Aim"));
}

}  // namespace
}  // namespace hl
