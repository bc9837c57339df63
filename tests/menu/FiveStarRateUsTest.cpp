// The five-star rate-us pop-up in the menu (through the rate control) and
// in the mission HUD (after mission 3): what a rating stores and opens,
// and how the pop-up opens once a rating is stored.
#include <gtest/gtest.h>

#include <optional>

#include "menu/FiveStarRateUs.h"
#include "menu/MenuFixture.h"
#include "mission/MissionFixture.h"
#include "platform/core/PreferenceStore.h"

namespace hl {
namespace {

using test::MenuWorld;
using test::MissionWorld;

constexpr const char* kLink = "market://details?id=test.app";

FiveStarRateUs* RateUsIn(World& world) {
  GameObject* popUp = world.FindObject("RateUsPopUp");
  return popUp ? popUp->GetComponent<FiveStarRateUs>() : nullptr;
}

int LitStars(const FiveStarRateUs& rate) {
  int lit = 0;
  for (UiText* label : rate.StarLabels) lit += label->text == "\u2605";
  return lit;
}

TEST(FiveStarRateUsTest, TheSubmittedRatingIsStoredAndOnlyFourOrFiveOpenTheStore) {
  struct Case {
    std::optional<int> storedBefore;  // what "RateUs" holds before
    int stars;                        // tapped before submit; 0 = none
    std::optional<int> storedAfter;
    bool storeOpened;
  };
  const Case cases[] = {
      {{}, 0, {}, false}, {{}, 1, 1, false}, {{}, 3, 3, false},
      {{}, 4, 4, true},   {{}, 5, 5, true},  {9, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stars " << c.stars << " stored " << c.storedBefore.value_or(-1));
    MenuWorld m([&](World& w) {
      ASSERT_TRUE(w.app().SetSetting("StoreDetailsLink", kLink));
      if (c.storedBefore) w.prefs().SetInt("RateUs", *c.storedBefore);
    });
    m.Advance(1.0);
    FiveStarRateUs* rate = RateUsIn(*m.world);
    ASSERT_NE(rate, nullptr);
    int clicks = m.Clicks();
    ASSERT_TRUE(m.Tap("RateUsButton"));
    m.Advance(0.5);
    EXPECT_EQ(m.Scale(rate->gameObject()), 1.0f);
    // A stored value outside 1..5 is no rating: the stars are asked for.
    EXPECT_EQ(rate->phase(), "ask");
    EXPECT_EQ(Log::Contains("stored rating \"RateUs\" = 9 is outside 1..5"), c.storedBefore == 9);
    EXPECT_FALSE(m.Tap("RateUsSubmitButton")) << "nothing chosen yet";
    if (c.stars > 0) ASSERT_TRUE(m.Tap("RateUsStar" + std::to_string(c.stars)));
    EXPECT_EQ(LitStars(*rate), c.stars);
    const int saves = m.world->prefs().SaveCount();
    EXPECT_EQ(m.Tap("RateUsSubmitButton"), c.stars > 0);
    rate->OnSubmitClick();  // even when called directly, no stars store nothing
    const int presses = 1 + (c.stars > 0 ? 2 : 0) + 1;
    EXPECT_EQ(m.Clicks() - clicks, presses) << "one click a press";

    PreferenceStore& prefs = m.world->prefs();
    if (c.storedAfter) {
      EXPECT_EQ(prefs.GetInt("RateUs", -1), *c.storedAfter);
      EXPECT_GT(prefs.SaveCount(), saves);
      EXPECT_FALSE(prefs.Dirty());
      EXPECT_EQ(rate->phase(), "done");
      EXPECT_TRUE(m.Shown(m.world->FindObject("RateUsCloseButton")));
      EXPECT_FALSE(m.Shown(m.world->FindObject("RateUsSubmitButton")));
    } else {
      EXPECT_FALSE(prefs.HasKey("RateUs"));
      EXPECT_EQ(rate->phase(), "ask");
    }
    EXPECT_EQ(m.world->app().openedLinks(),
              c.storeOpened ? std::vector<std::string>{kLink} : std::vector<std::string>{});
  }
}

TEST(FiveStarRateUsTest, LaterInTheMenuClosesThePopUpAndStoresNothing) {
  MenuWorld m;
  m.Advance(1.0);
  ASSERT_TRUE(m.Tap("RateUsButton"));
  m.Advance(0.5);
  ASSERT_TRUE(m.Tap("RateUsStar2"));
  ASSERT_TRUE(m.Tap("RateUsLaterButton"));
  m.Advance(0.5);
  EXPECT_EQ(m.Scale(m.world->FindObject("RateUsPopUp")), 0.0f);
  EXPECT_FALSE(m.world->prefs().HasKey("RateUs"));
  EXPECT_TRUE(m.world->app().openedLinks().empty());
}

// Completes mission 3 and waits for the pop-up in place of the result panel.
FiveStarRateUs& CompleteMissionThree(MissionWorld& m) {
  m.Load(3);
  m.AdvanceTo(6.5);  // past the briefing
  m.ui().MissionComplete();
  m.Advance(2.1);
  EXPECT_TRUE(m.ui().RateUsPopUp->activeSelf());
  return *RateUsIn(*m.world);
}

bool HudTap(MissionWorld& m, const std::string& name) {
  GameObject* o = m.world->FindObject(name);
  UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
  return b && b->Press();
}

TEST(FiveStarRateUsTest, TheNextMissionThreeShowsTheStoredRatingAndGoesStraightToNextAndHome) {
  MissionWorld m;
  m.world->scenes().Register("MainMenu", 2, [](SceneBuild&) {});
  ASSERT_TRUE(m.world->app().SetSetting("StoreDetailsLink", kLink));
  FiveStarRateUs* rate = &CompleteMissionThree(m);
  EXPECT_EQ(rate->phase(), "ask");
  EXPECT_FALSE(m.ui().RateUsPopUp->FindChild("RateUsLeaveControls")->activeSelf());
  ASSERT_TRUE(HudTap(m, "RateUsStar4"));
  ASSERT_TRUE(HudTap(m, "RateUsSubmitButton"));
  // A high rating goes through the HUD's own rate operation to the store.
  EXPECT_EQ(m.world->app().openedLinks(), std::vector<std::string>{kLink});
  EXPECT_EQ(m.world->prefs().GetInt("RateUs"), 4);

  // The mission again: the pop-up opens with the rating and the way out.
  rate = &CompleteMissionThree(m);
  EXPECT_EQ(rate->phase(), "done");
  EXPECT_EQ(rate->StoredRating, 4);
  EXPECT_EQ(LitStars(*rate), 4);
  EXPECT_FALSE(HudTap(m, "RateUsStar5")) << "a given rating is shown, not asked";
  EXPECT_FALSE(HudTap(m, "RateUsSubmitButton"));
  Log::Clear();
  ASSERT_TRUE(HudTap(m, "RateUsNextButton"));
  EXPECT_TRUE(m.gm().IsNextLevelCicked);
  EXPECT_TRUE(Log::Contains("LoadingManager.LoadLevel(\"MainMenu\", \"GamePlay\")"));
  EXPECT_EQ(m.world->app().openedLinks().size(), 1u);
  EXPECT_EQ(m.world->prefs().GetInt("RateUs"), 4);
}

TEST(FiveStarRateUsTest, LaterInTheHudLeadsToNextAndHomeAndAsksAgainNextTime) {
  MissionWorld m;
  FiveStarRateUs* rate = &CompleteMissionThree(m);
  ASSERT_TRUE(HudTap(m, "RateUsLaterButton"));
  EXPECT_EQ(rate->phase(), "done");
  EXPECT_TRUE(m.world->FindObject("RateUsHomeButton")->activeInHierarchy());
  EXPECT_FALSE(m.world->prefs().HasKey("RateUs"));
  rate = &CompleteMissionThree(m);
  EXPECT_EQ(rate->phase(), "ask");
}

}  // namespace
}  // namespace hl
