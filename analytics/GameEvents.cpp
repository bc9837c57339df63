// The analytics events' texts.
#include "analytics/GameEvents.h"

#include <cmath>
#include <cstdint>

namespace hl {

// Builds the text of each analytics event from the play time and the caller's values. The sender
// chosen at construction picks between two wordings for some events, and the time part comes from
// ConvertToTime. That function cuts fractions off and does not round: 3725.9 gives 1 hour, leaves
// 125.9, then 2 minutes and 5 seconds, so "1:2:5". Since the whole text names the event, changing
// any character here makes a different event.
std::string GameEvents::ConvertToTime(float Seconds) {
  // Single precision throughout, as the times are kept. A value that no
  // clock reaches (not finite, or centuries long) reads as 0.
  if (!std::isfinite(Seconds) || std::fabs(Seconds) > 1e12f) Seconds = 0.0f;
  const int64_t hours = static_cast<int64_t>(Seconds / 3600.0f);
  const float rest = Seconds - static_cast<float>(hours) * 3600.0f;
  const int64_t minutes = static_cast<int64_t>(rest / 60.0f);
  const int64_t seconds = static_cast<int64_t>(rest - static_cast<float>(minutes) * 60.0f);
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

std::string GameEvents::GameQuit() const { return "GameQuit_GameplayTime: " + Time(); }

std::string GameEvents::OpenGarage() const {
  // At 125.9 seconds the ad object sends "GarageOpened0:2:5", the analytics object
  // "GarageOpened_GamePlayTime:0:2:5".
  return (adObject() ? "GarageOpened" : "GarageOpened_GamePlayTime:") + Time();
}

std::string GameEvents::OpenShop() const { return (adObject() ? "ShopOpened:" : "ShopOpened_GameTime:") + Time(); }

std::string GameEvents::MissionOrLevelStarted(int missionNumber) const {
  // The ad object's text leaves the mission number out.
  if (adObject()) return "MissionStarted" + Time();
  // Mission 3 at 125.9 seconds gives "MissionStarted_MissionNumber:3_GameTime0:2:5".
  return "MissionStarted_MissionNumber:" + std::to_string(missionNumber) + "_GameTime" + Time();
}

std::string GameEvents::MissionResult(int levelScore, bool isMissionSuccessful) const {
  // Carries no play time; a failed mission with score 0 gives "MissionComplete_Score:0Mission
  // Status: Failed".
  return "MissionComplete_Score:" + std::to_string(levelScore) + "Mission Status:" +
         (isMissionSuccessful ? " Successfull" : " Failed");
}

std::string GameEvents::ItemPurchase(const std::string& itemName, int itemPrice) const {
  return "ItemPurchased_Name:" + itemName + "_ItemPrice:" + std::to_string(itemPrice);
}

std::string GameEvents::Pause() const { return "GamePaused_AtGameTime:" + Time(); }
std::string GameEvents::BackToMenuFromPause() const { return "BackToMenuFromPause_GameTime:" + Time(); }
std::string GameEvents::BackToMenuFromMissionResult() const { return "BackToMenuFromMission_GameTime:" + Time(); }
std::string GameEvents::NextFromMissionResult() const { return "NextMissionFromGameOver_GameTime" + Time(); }

}  // namespace hl
