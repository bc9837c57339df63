// The arrow hovers 1.3 units above its anchor and points at its target.
#include "mission/ArrowFollowTarget.h"

#include <gtest/gtest.h>

#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

TEST(ArrowFollowTargetTest, HoversAboveTheDogAndPointsAtTheTarget) {
  MissionWorld m;
  m.Load(3);
  // Just past 5 s, when the intro switches on the arrow and the playing dog.
  m.AdvanceTo(5.1);
  ArrowFollowTarget& arrow = *ArrowFollowTarget::Instance();
  EXPECT_EQ(arrow.Target, &m.level().ArrowTarget->transform);
  EXPECT_EQ(arrow.PositionToFollow, Player::Instance()->gameObject());
  m.AdvanceTo(6.5);
  // By now the hand-over at 6 s has passed and both ends may move. The arrow may trail its hover
  // point by 0.2 units and its aim by about 8 degrees, as cos 8° is about 0.99.
  glm::vec3 dog = Player::Instance()->transform().position();
  glm::vec3 at = arrow.transform().position();
  EXPECT_LT(glm::distance(at, dog + glm::vec3{0, ArrowFollowTarget::kHoverHeight, 0}), 0.2f);
  glm::vec3 to = glm::normalize(arrow.Target->position() - at);
  EXPECT_GT(glm::dot(arrow.transform().forward(), to), 0.99f);
}

}  // namespace
}  // namespace hl
