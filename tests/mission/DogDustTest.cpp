// The dog's dust and the catch's burst in a loaded mission.
#include "mission/DogDust.h"

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderFrameBuilder.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

// Just after the intro hands over at 6 s, when the dog can be steered.
constexpr double kPlay = 6.1;

// Goes through the playing dog, so it needs a loaded mission that has reached the point where the
// dog is active.
DogDust& Dust() { return *Player::Instance()->gameObject()->GetComponent<DogDust>(); }

TEST(DogDustTest, DustRisesOnlyAboveARunningSpeedAndIsDrawn) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kPlay);
  m.Advance(0.5);
  EXPECT_EQ(Dust().Dust->emittedCount(), 0u) << "standing still";

  m.Axes(0.0f, 0.3f);  // a walk: about 2 units a second
  m.Advance(1.0);
  // Counts all puffs since the start, so 0 also rules out dust that rose and faded unseen. The
  // size of particles() would show just the live ones.
  EXPECT_EQ(Dust().Dust->emittedCount(), 0u) << "walking";

  m.Axes(0.0f, 1.0f);
  m.Advance(1.0);
  EXPECT_GT(Dust().Dust->particles().size(), 5u) << "running";

  RenderFrameBuilder builder;
  RenderFrame frame;
  builder.Build(*m.world, 1280, 720, frame);
  const auto& puffs = frame.transparent[static_cast<int>(ModelShape::Sphere)];
  // Half is enough, so a few live puffs may be absent from the frame without failing the test.
  EXPECT_GE(puffs.size(), Dust().Dust->particles().size() / 2) << "the renderer gets the puffs as instances";

  m.Axes(0.0f, 0.0f);
  m.Advance(2.0);
  EXPECT_TRUE(Dust().Dust->particles().empty()) << "settles once the dog stops";
}

TEST(DogDustTest, OneBurstAtTheCatch) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kPlay);
  m.Advance(0.2);
  EXPECT_EQ(Dust().Burst->emittedCount(), 0u);
  // Keeps him 1.2 units ahead of the dog until the attack button is pressed.
  m.criminalAgent()->speed = 0.0f;
  m.DogBehindCriminal(1.2f);
  m.Advance(0.05);
  m.ui().OnAttackButtonClick();
  m.Advance(0.1);
  ASSERT_TRUE(m.gm().IsBusted);
  EXPECT_EQ(Dust().burstsFired(), 1);
  // An exact count, so a second burst in these frames would show as double.
  EXPECT_EQ(Dust().Burst->emittedCount(), static_cast<std::size_t>(Dust().BurstCount));
  m.Advance(1.0);
  EXPECT_EQ(Dust().burstsFired(), 1) << "the flag staying up fires nothing more";
  EXPECT_TRUE(Dust().Burst->particles().empty()) << "the burst has faded";
}

}  // namespace
}  // namespace hl
