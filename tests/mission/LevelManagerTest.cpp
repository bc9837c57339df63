// The mission set-up: which objects the chosen mission and dog use, and the
// intro timeline with its hand-over at 6 s.
#include "mission/LevelManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "sound/SoundManager.h"
#include "sound/SoundManagerRunner.h"
#include "mission/ArrowFollowTarget.h"
#include "platform/audio/AudioSource.h"
#include "mission/Patrol.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/MinimapOverlay.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

// Checks both sides of each change: three frames before the moment the old state must hold, and on
// the moment the new one.
TEST(LevelManagerTest, IntroTimelineHandsOverAtSixSeconds) {
  MissionWorld m;
  // Missions and dogs are chosen by numbers from 1, while the lists count from 0, so mission 4
  // with dog 1 means Levels[3] and Dogs[0].
  m.Load(4, 1);
  LevelManager& lm = m.lm();
  GameObject* startCamera = m.level().StartCamera;
  GameObject* dogCamera = lm.DogsCameras[0];
  auto* marker = m.level().ArrowTarget->GetComponent<MinimapMarker>();

  // Time 0: level 4 and the dummy dog, intro camera, no fade, no dog yet.
  EXPECT_TRUE(lm.Levels[3]->activeSelf());
  for (int i = 0; i < 15; ++i)
    if (i != 3) {
      EXPECT_FALSE(lm.Levels[static_cast<std::size_t>(i)]->activeSelf()) << i;
    }
  EXPECT_EQ(lm.DogObject, lm.Dogs[0]);
  EXPECT_EQ(lm.DummyDogObject, lm.DummyDogs[0]);
  EXPECT_TRUE(lm.DummyDogObject->activeSelf());
  EXPECT_FALSE(lm.DogObject->activeSelf());
  EXPECT_TRUE(startCamera->activeInHierarchy());
  // The dog is already in place while hidden, so that it appears at its start point at 5 s without
  // a jump.
  EXPECT_EQ(lm.DogObject->transform.position(), m.level().DogStartPoint->transform.position());
  EXPECT_EQ(m.world->FindObjectOfType<MinimapOverlay>(true)->target(), &lm.DogObject->transform);

  m.AdvanceTo(2.95);
  EXPECT_FALSE(lm.BlackIn->activeSelf());
  m.AdvanceTo(3.0);
  EXPECT_TRUE(lm.BlackIn->activeSelf());
  EXPECT_TRUE(startCamera->activeInHierarchy());

  m.AdvanceTo(4.95);
  EXPECT_FALSE(lm.DogObject->activeSelf());
  m.AdvanceTo(5.0);
  EXPECT_FALSE(startCamera->activeInHierarchy());
  EXPECT_TRUE(lm.Arrow->activeSelf());
  EXPECT_FALSE(lm.DummyDogObject->activeSelf());
  EXPECT_TRUE(lm.DogObject->activeSelf());
  EXPECT_TRUE(dogCamera->activeInHierarchy());
  EXPECT_FALSE(lm.BlackIn->activeSelf());
  EXPECT_TRUE(lm.BlackOut->activeSelf());
  // The dog is shown at 5 s, but the criminal's marker, run and patrol wait for the hand-over a
  // second later.
  EXPECT_FALSE(marker->isActive());
  EXPECT_FALSE(m.criminal()->GetComponent<Animator>()->GetBool("Run"));
  EXPECT_FALSE(m.criminal()->GetComponent<Patrol>()->enabled());

  m.AdvanceTo(5.95);
  EXPECT_TRUE(lm.BlackOut->activeSelf());
  m.AdvanceTo(6.0);
  EXPECT_FALSE(lm.BlackOut->activeSelf());
  EXPECT_TRUE(marker->isActive());
  EXPECT_TRUE(m.criminal()->GetComponent<Animator>()->GetBool("Run"));
  EXPECT_TRUE(m.criminalAgent()->enabled());
  EXPECT_TRUE(m.criminal()->GetComponent<Patrol>()->enabled());
  EXPECT_EQ(ArrowFollowTarget::Instance()->PositionToFollow, lm.Dogs[0]);
  EXPECT_EQ(ArrowFollowTarget::Instance()->Target, &m.level().ArrowTarget->transform);
  // The briefing closes and the countdown starts with the hand-over.
  m.Advance(1.0);
  EXPECT_EQ(m.timer(), "02:30");
  // The panel is closed by shrinking it to nothing, so its scale is the thing to check.
  EXPECT_EQ(m.ui().DescriptionPanel->transform.localScale, glm::vec3{0.0f});
}

// Dog 3 is index 2, and an airplane mission takes both dog and camera from the airplane lists at
// that same index.
TEST(LevelManagerTest, AirplaneLevelWithDogThreeUsesTheAirplaneSetAndLeavesTheCriminalAlone) {
  MissionWorld m;
  m.Load(5, 3);
  LevelManager& lm = m.lm();
  ASSERT_TRUE(m.level().IsAirplaneLevel);
  ASSERT_TRUE(m.level().IsHitLevel);
  EXPECT_EQ(lm.CurrentDog, 2);
  EXPECT_EQ(lm.DogObject, lm.DogsForAirplaneLevels[2]);
  m.AdvanceTo(6.1);
  EXPECT_TRUE(lm.DogsCamerasForAirplaneLevels[2]->activeInHierarchy());
  EXPECT_FALSE(lm.DogsCameras[2]->activeInHierarchy());
  // Here the arrow is anchored to the dog's camera, where other missions use the dog itself.
  EXPECT_EQ(ArrowFollowTarget::Instance()->PositionToFollow, lm.DogsCamerasForAirplaneLevels[2]);
  m.Advance(0.1);
  glm::vec3 above = lm.DogsCamerasForAirplaneLevels[2]->transform.position() + glm::vec3{0, 1.3f, 0};
  EXPECT_LT(glm::distance(lm.Arrow->transform.position(), above), 1e-3f);
  // Not started by the hand-over: no "Run" until something makes him run.
  EXPECT_FALSE(m.criminal()->GetComponent<Animator>()->GetBool("Run"));
}

TEST(LevelManagerTest, TheMissionSceneStartsCleanWithItsOwnMusicAndTheDogFacingItsStart) {
  MissionWorld m;
  // What the menu and the last mission left: the menu music, an ended and busted run.
  SoundManager* sound = CreateSoundManagerObject(*m.world);
  // The new sound object needs the end of the frame and a step before its loops can be used.
  m.world->ApplyEndOfFrame();
  m.world->Step(1.0 / 60.0);
  sound->StartMainMenuLoop();
  ASSERT_TRUE(sound->MainBackgroundLoop->isPlaying());
  // Raised by hand because the game manager outlives the scene change. The mission's start has to
  // clear both flags, or the run would begin as already over.
  m.gm().IsGameEnded = true;
  m.gm().IsBusted = true;
  m.Load(2, 1);
  EXPECT_FALSE(m.gm().IsGameEnded);
  EXPECT_FALSE(m.gm().IsBusted);
  EXPECT_FALSE(sound->MainBackgroundLoop->isPlaying());
  EXPECT_TRUE(sound->GamePlayLoop->isPlaying());
  // Mission 2's dog starts turned well away from +z, so a rotation left
  // uncopied would show.
  const Transform& start = m.level().DogStartPoint->transform;
  // Guards the test itself: below 0.5 the start is turned more than 60 degrees from +z, so a dog
  // left unturned fails the check that follows.
  ASSERT_LT(glm::dot(start.forward(), glm::vec3{0.0f, 0.0f, 1.0f}), 0.5f);
  for (GameObject* dog : {m.lm().DogObject, m.lm().DummyDogObject})
    EXPECT_NEAR(glm::dot(dog->transform.forward(), start.forward()), 1.0f, 1e-4f) << dog->name;
}

// The lowest numbers for both choices, where an index off by one would leave the lists. Level
// keeps the number counted from 1.
TEST(LevelManagerTest, FirstMissionWithFirstDogUsesTheirObjects) {
  MissionWorld m;
  m.Load(1, 1);
  EXPECT_TRUE(m.lm().Levels[0]->activeSelf());
  EXPECT_EQ(m.lm().DogObject, m.lm().Dogs[0]);
  EXPECT_EQ(m.lm().Level, 1);
}

TEST(LevelManagerTest, PauseHoldsTheIntro) {
  MissionWorld m;
  m.Load(4, 1);
  m.AdvanceTo(2.0);
  m.world->time().SetScale(0.0f);
  // Counts frames of real time. AdvanceTo waits for the scaled clock and would never return while
  // that is stopped.
  m.Advance(10.0);
  EXPECT_FALSE(m.lm().BlackIn->activeSelf());
  EXPECT_FALSE(m.lm().DogObject->activeSelf());
  m.world->time().SetScale(1.0f);
  // The intro stood at 2 s, so 1.05 s more brings it to 3.05, just past the fade at 3 s. The ten
  // paused seconds must not count.
  m.Advance(1.05);
  EXPECT_TRUE(m.lm().BlackIn->activeSelf());
}

}  // namespace
}  // namespace hl
