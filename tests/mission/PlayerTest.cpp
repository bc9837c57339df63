// The dog: action locks, the catch rule (whole metres and a ray hit), the
// airplane catch, and the bag brought to the officer.
#include "mission/Player.h"

#include <gtest/gtest.h>

#include "sound/SoundManager.h"
#include "mission/ArrowFollowTarget.h"
#include "mission/Patrol.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/UiButton.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

// Checks the dog's actions and how they end a mission. Tests advance to kPlay, place the dog and
// step briefly so that steering, distance and contacts are up to date before an action is called.
// Bark, attack and pick-up share a rule: while one holds its lock the others are refused. A catch
// or a bag pick-up then works through the level, the criminal, the policeman or officer and the
// HUD, which decides the outcome. Times are checked just before and just after each delay ends.
constexpr double kPlay = 6.1;

// Looks the player up on each call, so it does not hold on to the dog of an earlier mission.
Animator& DogAnim() { return *Player::Instance()->DogAnimatior; }

TEST(PlayerTest, BarkIsRefusedWhileSteeringDiagonallyAndAllowedAlongOneAxis) {
  struct Case {
    float h, v;
    bool granted;
  };
  // Steering on both axes at once refuses the bark; a single axis in either direction, or no
  // steering, allows it.
  for (Case c : {Case{0.5f, 0.5f, false}, Case{0.0f, 1.0f, true}, Case{-1.0f, 0.0f, true}, Case{0, 0, true}}) {
    MissionWorld m;
    m.Load(8);
    m.AdvanceTo(kPlay);
    m.Axes(c.h, c.v);
    // Lets the new axes reach the dog before the bark is asked for.
    m.Advance(0.05);
    Player& p = *Player::Instance();
    p.Bark();
    EXPECT_EQ(p.IsBarking, c.granted) << c.h << "," << c.v;
    EXPECT_EQ(DogAnim().GetBool("Bark"), c.granted) << "the bark animation starts at once";
    EXPECT_EQ(p.BarkButton->interactable, !c.granted);
    // Along one axis the bark parameter is cleared at the next physics step;
    // the lock still lasts 1.5 s.
    m.Advance(0.05);
    EXPECT_FALSE(DogAnim().GetBool("Bark"));
    EXPECT_EQ(p.IsBarking, c.granted);
    // Adds up to 1.55 s since the bark, just past its 1.5 s lock.
    m.Advance(1.5);
    EXPECT_FALSE(p.IsBarking);
    EXPECT_TRUE(p.BarkButton->interactable);
  }
}

TEST(PlayerTest, ABarkHeldByDiagonalSteeringEndsWithItsLock) {
  MissionWorld m;
  m.Load(8);
  m.AdvanceTo(kPlay);
  m.Axes(0.0f, 1.0f);
  m.Advance(0.05);
  Player& p = *Player::Instance();
  p.Bark();
  ASSERT_TRUE(p.IsBarking);
  // Steering diagonally now keeps the physics step from clearing it.
  m.Axes(0.5f, 0.5f);
  m.Advance(1.0);
  EXPECT_TRUE(DogAnim().GetBool("Bark"));
  m.Advance(0.55);
  EXPECT_FALSE(p.IsBarking);
  EXPECT_FALSE(DogAnim().GetBool("Bark")) << "the end of the bark clears it";
}

TEST(PlayerTest, OneActionAtATime) {
  MissionWorld m;
  m.Load(8);
  m.AdvanceTo(kPlay);
  Player& p = *Player::Instance();
  p.Bark();
  ASSERT_TRUE(p.IsBarking);
  // Both calls fall inside the bark's lock, so neither may set its flag or start its animation.
  p.Attack();
  p.PickBag();
  EXPECT_FALSE(p.IsAttacking);
  EXPECT_FALSE(p.IsPickingBag);
  EXPECT_FALSE(DogAnim().GetBool("Attack"));
  m.Advance(1.55);
  p.Attack();
  EXPECT_TRUE(p.IsAttacking);
  EXPECT_TRUE(DogAnim().GetBool("Attack"));
  EXPECT_FALSE(p.AttackButton->interactable);
  p.PickBag();
  p.Bark();
  EXPECT_FALSE(p.IsPickingBag);
  EXPECT_FALSE(p.IsBarking);
  // The attack's lock is the short one: it is over after 1.05 s, against 1.5 s for the bark and 3
  // s for the pick-up.
  m.Advance(1.05);
  EXPECT_FALSE(p.IsAttacking);
  EXPECT_FALSE(DogAnim().GetBool("Attack"));
  EXPECT_TRUE(p.AttackButton->interactable);
  p.PickBag();
  EXPECT_TRUE(p.IsPickingBag);
  EXPECT_TRUE(DogAnim().GetBool("PickBag"));
  EXPECT_FALSE(p.PickBagButton->interactable);
  m.Advance(2.9);
  EXPECT_TRUE(p.IsPickingBag);
  EXPECT_TRUE(DogAnim().GetBool("PickBag")) << "the pick-up plays for its 3 s";
  m.Advance(0.15);
  EXPECT_FALSE(p.IsPickingBag);
  EXPECT_FALSE(DogAnim().GetBool("PickBag"));
  EXPECT_TRUE(p.PickBagButton->interactable);
}

TEST(PlayerTest, CatchNeedsTwoWholeMetresAndARayHit) {
  struct Case {
    float metres;
    float turn;
    bool caught;
  };
  // Distances are cut to whole metres: 2.6 reads as 2 and still offers the button, yet that attack
  // must miss, while 3.2 reads as 3 and hides it. The last case stands close enough but faces away
  // by 90 degrees, so the ray does not hit.
  for (Case c : {Case{1.5f, 0.0f, true}, Case{2.6f, 0.0f, false}, Case{3.2f, 0.0f, false},
                 Case{1.5f, 90.0f, false}}) {
    MissionWorld m;
    m.Load(4);
    m.AdvanceTo(kPlay);
    m.FreezeCriminal();
    m.DogBehindCriminal(c.metres, c.turn);
    m.Advance(0.05);
    Player& p = *Player::Instance();
    EXPECT_EQ(p.DistanceFromTarget, static_cast<int>(c.metres));
    EXPECT_EQ(m.ui().AttackButton->activeSelf(), c.metres < 3.0f) << c.metres;
    // Calls the handler directly, so the attack is tried even in the case where its button is
    // hidden.
    m.ui().OnAttackButtonClick();
    m.Advance(0.1);
    EXPECT_EQ(m.gm().IsBusted, c.caught) << c.metres << " m, turned " << c.turn;
    if (!c.caught) continue;
    EXPECT_TRUE(m.criminal()->GetComponent<Animator>()->GetBool("Busted"));
    EXPECT_FALSE(m.criminal()->GetComponent<Patrol>()->enabled());
    EXPECT_EQ(m.criminalAgent()->speed, 0.0f);
    // Masking first means that every rotation bit must be set, whatever position bits are set
    // beside them.
    EXPECT_EQ(p.gameObject()->GetComponent<Rigidbody>()->constraints() & kFreezeRotation, kFreezeRotation);
    // 1.9 s after the click there is no outcome yet; the next 0.2 s crosses the 2 s between catch
    // and completion.
    m.Advance(1.8);
    EXPECT_EQ(m.ui().outcome(), "none");
    m.Advance(0.2);
    EXPECT_EQ(m.ui().outcome(), "complete");
  }
}

TEST(PlayerTest, CatchOnTheGroundStopsTheCriminalAndEndsHisContacts) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kPlay);
  // A speed other than zero, without freezing him first, so the zero checked later can be put down
  // to the catch.
  m.criminalAgent()->speed = 0.5f;  // still walking when caught
  m.DogBehindCriminal(1.2f);
  m.Advance(0.05);
  m.ui().OnAttackButtonClick();
  m.Advance(0.1);
  ASSERT_TRUE(m.gm().IsBusted);
  EXPECT_EQ(m.criminalAgent()->speed, 0.0f);
  EXPECT_FALSE(m.criminal()->GetComponent<Patrol>()->enabled());
  bool anyEnabled = false;
  for (Collider* c : m.criminal()->GetComponents<Collider>()) anyEnabled = anyEnabled || c->enabled();
  EXPECT_FALSE(anyEnabled) << "the attack ray no longer hits him";
}

TEST(PlayerTest, AirplaneCatchLeavesTheCriminalsNavigationAlone) {
  MissionWorld m;
  m.Load(5);
  m.AdvanceTo(kPlay);
  m.criminalAgent()->speed = 0.5f;  // still walking when caught
  m.DogBehindCriminal(1.2f);
  m.Advance(0.05);
  m.ui().OnAttackButtonClick();
  m.Advance(0.1);
  ASSERT_TRUE(m.gm().IsBusted);
  EXPECT_TRUE(m.criminal()->GetComponent<Patrol>()->enabled());
  // The same setup on mission 4 ends at zero; here the 0.5 must survive the catch.
  EXPECT_EQ(m.criminalAgent()->speed, 0.5f);
}

TEST(PlayerTest, CatchWhoseCompletionOutlastsTheTimerEndsAsAFailure) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kPlay + 0.5);
  m.FreezeCriminal();
  // The next tick, at most a second away, ends the countdown before the 2 s to completion are
  // over, so the failure comes first and the catch pays nothing.
  m.ui().MissionTime = 1;  // the last second of the countdown
  m.DogBehindCriminal(1.5f);
  m.Advance(0.05);
  m.ui().OnAttackButtonClick();
  m.Advance(0.1);
  ASSERT_TRUE(m.gm().IsBusted);
  m.Advance(2.5);
  EXPECT_EQ(m.ui().outcome(), "failed");
  EXPECT_EQ(m.gm().Currency, 0);
}

TEST(PlayerTest, BagIsPickedAndBroughtToTheOfficer) {
  MissionWorld m;
  m.Load(3);
  m.AdvanceTo(kPlay);
  Player& p = *Player::Instance();
  // In a bag mission the arrow's first target is the bag, which is also the player's first target.
  GameObject* bag = m.level().ArrowTarget;
  GameObject* officer = m.level().PoliceMan;
  EXPECT_EQ(p.Target, bag);
  EXPECT_FALSE(officer->activeSelf());
  EXPECT_FALSE(m.ui().PickBagButton->activeSelf());
  // Standing at the bag offers the pick-up; walking away takes the offer back.
  const glm::vec3 atBag = bag->transform.position() + glm::vec3{0.3f, 0.0f, 0.0f};
  p.transform().SetPosition(atBag);
  m.Advance(0.1);
  EXPECT_TRUE(m.ui().PickBagButton->activeSelf());
  p.transform().SetPosition(atBag + glm::vec3{8.0f, 0.0f, 0.0f});
  m.Advance(0.1);
  EXPECT_FALSE(m.ui().PickBagButton->activeSelf());
  p.transform().SetPosition(atBag);
  m.Advance(0.1);
  EXPECT_TRUE(m.ui().PickBagButton->activeSelf());
  m.ui().OnPickBagButtonClick();
  // The bag changes hands about 1.5 s after the click, halfway through the 3 s pick-up: it is
  // still lying there at 1.4 s and gone at 1.6 s.
  m.Advance(1.4);
  EXPECT_TRUE(bag->activeSelf());
  m.Advance(0.2);
  EXPECT_FALSE(bag->activeSelf());
  // The bag in the level is switched off and the dog's own is switched on, so just one is seen at
  // a time.
  EXPECT_TRUE(p.Bag->activeSelf());
  EXPECT_TRUE(officer->activeSelf());
  EXPECT_FALSE(bag->GetComponent<MinimapMarker>()->isActive());
  // The arrow and the player's target must move to the officer together, or the arrow would lead
  // away from the place that completes the mission.
  EXPECT_EQ(ArrowFollowTarget::Instance()->Target, &officer->transform);
  EXPECT_EQ(p.Target, officer);
  EXPECT_FALSE(m.ui().PickBagButton->activeSelf());
  EXPECT_EQ(m.ui().outcome(), "none");
  // Coming within half a metre of the officer is enough; no button is pressed to hand the bag
  // over.
  p.transform().SetPosition(officer->transform.position() + glm::vec3{0.5f, 0.0f, 0.0f});
  m.Advance(0.1);
  EXPECT_EQ(m.ui().outcome(), "complete");
}

TEST(PlayerTest, DistanceReadoutShowsWholeMetresAndFreezesAfterTheOutcome) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kPlay);
  m.FreezeCriminal();
  m.DogBehindCriminal(12.7f);
  m.Advance(0.05);
  EXPECT_EQ(m.ui().DistanceText->text, "12m");
  m.ui().MissionFailed();
  // A readout that still followed the dog would now say 5m.
  m.DogBehindCriminal(5.2f);
  m.Advance(0.05);
  EXPECT_EQ(m.ui().DistanceText->text, "12m");
}

TEST(PlayerTest, EngineSoundsAreRoutedToTheGameSoundGroup) {
  MissionWorld m;
  m.Load(4);
  m.AdvanceTo(kPlay);
  Player& p = *Player::Instance();
  p.SetEngineSoundVolume();
  EXPECT_EQ(p.totalChildsOfEngineSound, 2);
  ASSERT_NE(p.engineSoundAudioSource, nullptr);
  ASSERT_NE(SoundManager::Instance(), nullptr);
  ASSERT_NE(SoundManager::Instance()->GameSound, nullptr);
  for (GameObject* child : p.engineSoundAudioSource->children())
    EXPECT_EQ(child->GetComponent<AudioSource>()->outputAudioMixerGroup, SoundManager::Instance()->GameSound);
}

}  // namespace
}  // namespace hl
