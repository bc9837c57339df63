// The page's autopilot plays each mission scene that opens, inside the
// frame loop, and touches nothing once the outcome is in or outside a
// mission.
#include "app/PageAutopilot.h"

#include <gtest/gtest.h>

#include "app/PageReadouts.h"
#include "platform/desktop/PageBridge.h"
#include "platform/ui/TouchAxes.h"
#include "state/GameManager.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

using test::MissionWorld;

// Steps frames until the mission's outcome is in, at most `seconds`.
std::string PlayOut(MissionWorld& m, double seconds) {
  for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
    m.world->Step(1.0 / 60.0);
    if (m.ui().outcome() != "none") break;
  }
  return m.ui().outcome();
}

TEST(PageAutopilotTest, PlaysEachMissionSceneThatOpensAndLetsGoAtTheOutcome) {
  MissionWorld m;
  PageAutopilot::Install(*m.world);
  PageAutopilot::Install(*m.world);  // once is enough; twice would steer twice
  PageBridge page(*m.world);
  AddGameReadouts(page);
  m.Load(1);
  EXPECT_EQ(page.State()["outcome"], "none");
  EXPECT_EQ(PlayOut(m, 6 + 150), "complete");
  m.Advance(PlayUI::kCompletePanelSeconds + 0.5);
  // What the page's hook reads once the result is in.
  Json state = page.State();
  EXPECT_EQ(state["scene"], "GamePlay");
  EXPECT_EQ(state["outcome"], "complete");
  EXPECT_EQ(state["mission"], 1);
  EXPECT_EQ(state["balance"], m.gm().Currency);
  EXPECT_GT(m.gm().Currency, 0);
  EXPECT_EQ(state["unlocked"], Json::array({1, 2}));
  EXPECT_EQ(TouchAxes::GetAxis(*m.world, TouchAxes::kVertical), 0.0f) << "hands off after the outcome";
  // The next mission is a new scene: the bot starts over and wins it too.
  m.Load(2);
  EXPECT_EQ(PlayOut(m, 6 + 150), "complete");
}

TEST(PageAutopilotTest, TouchesNothingOutsideAMission) {
  MissionWorld m;
  PageAutopilot::Install(*m.world);
  m.world->scenes().LoadScene("MainMenu");
  m.world->ApplyEndOfFrame();
  int balance = m.gm().Currency;
  m.Advance(5);
  EXPECT_EQ(m.world->scenes().activeSceneName(), "MainMenu");
  EXPECT_EQ(TouchAxes::GetAxis(*m.world, TouchAxes::kHorizontal), 0.0f);
  EXPECT_EQ(TouchAxes::GetAxis(*m.world, TouchAxes::kVertical), 0.0f);
  EXPECT_EQ(m.gm().Currency, balance);
}

}  // namespace
}  // namespace hl
