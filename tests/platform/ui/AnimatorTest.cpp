// Animator parameters as game code sets them and the runner reads them.
#include "platform/ui/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {
namespace {

TEST(AnimatorTest, BoolParametersReadBackAndUnsetOnesAreFalse) {
  World world;
  auto* anim = world.CreateObject("Dog")->AddComponent<Animator>();
  EXPECT_FALSE(anim->GetBool("Bark"));
  anim->SetBool("Bark", true);
  anim->SetBool("Run", true);
  anim->SetBool("Run", false);
  EXPECT_TRUE(anim->GetBool("Bark"));
  EXPECT_FALSE(anim->GetBool("Run"));
  EXPECT_EQ(anim->parameters().size(), 2u);
  Inspector in = Inspector::Finder("Bark");
  anim->Inspect(in);
  ASSERT_TRUE(in.found());
  EXPECT_EQ(in.fields().front().second.ToString(), "true");
}

}  // namespace
}  // namespace hl
