// Analytics events with the game-play time in "H:M:S".
#include "analytics/UAnalytical.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/AnalyticsEvents.h"
#include "state/ConsentState.h"

namespace hl {

// Adds up play time frame by frame and turns moments of the game into custom analytics events. The
// timed event methods format the running total with ConvertToTime, join it to a fixed label and
// hand the text to LogEvent, which passes it to the world's AnalyticsEvents. Creation applies the
// consent state and reports the game start directly, and quitting sends the last timed event.
// Describe makes the event methods callable by name.
void UAnalytical::OnCreate() {
  // A copy that arrives with a later scene's ad object goes away with it and
  // must not count a second game start.
  if (gameObject()->destroyed()) return;
  // Consent is applied before the first event goes out, so GameStart already runs under it. Keep
  // this order.
  ConsentState::Apply(world());
  AnalyticsEvents::Of(world()).GameStart();
}

// The frame's delta is added late, so an event logged earlier in the same frame shows the total
// without that frame.
void UAnalytical::OnLateUpdate() { TotalGamePlayTime += static_cast<float>(world().time().delta()); }

void UAnalytical::OnApplicationQuit() { GameQuitLogEvent(); }

void UAnalytical::LogEvent(const std::string& Message) { AnalyticsEvents::Of(world()).CustomEvent(Message); }

// Each part is cut off, not rounded, and gets no leading zero: 3725.9 gives 1 hour, leaves 125.9,
// then 2 minutes and 5.9 seconds, so "1:2:5".
std::string UAnalytical::ConvertToTime(float Seconds) {
  // Single precision throughout, as the times are kept. A value that no
  // clock reaches (not finite, or centuries long) reads as 0.
  if (!std::isfinite(Seconds) || std::fabs(Seconds) > 1e12f) Seconds = 0.0f;
  // The guard above also keeps this cast defined, since a NaN or a float beyond the range of
  // int64_t has no valid conversion.
  const int64_t hours = static_cast<int64_t>(Seconds / 3600.0f);
  const float rest = Seconds - static_cast<float>(hours) * 3600.0f;
  const int64_t minutes = static_cast<int64_t>(rest / 60.0f);
  const int64_t seconds = static_cast<int64_t>(rest - static_cast<float>(minutes) * 60.0f);
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

void UAnalytical::GameQuitLogEvent() { LogEvent("GameQuit_GameplayTime: " + ConvertToTime(TotalGamePlayTime)); }
void UAnalytical::OpenGarageEventLog() { LogEvent("GarageOpened_GamePlayTime:" + ConvertToTime(TotalGamePlayTime)); }
void UAnalytical::OpenShopEventLog() { LogEvent("ShopOpened_GameTime:" + ConvertToTime(TotalGamePlayTime)); }
void UAnalytical::MissionOrLevelStartedEventLog(int MissionNumber) {
  // Mission 3 started at 75 seconds reads "MissionStarted_MissionNumber:3_GameTime0:1:15".
  LogEvent("MissionStarted_MissionNumber:" + std::to_string(MissionNumber) + "_GameTime" +
           ConvertToTime(TotalGamePlayTime));
}
void UAnalytical::MissionResultEventLog(int LevelScore, bool IsMissionSuccessful) {
  // The label begins with MissionComplete for a failed mission too; only the ending tells the two
  // apart. No play time is included.
  LogEvent("MissionComplete_Score:" + std::to_string(LevelScore) + "Mission Status:" +
           (IsMissionSuccessful ? " Successfull" : " Failed"));
}
void UAnalytical::ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice) {
  LogEvent("ItemPurchased_Name:" + ItemName + "_ItemPrice:" + std::to_string(ItemPrice));
}
void UAnalytical::PauseEventLog() { LogEvent("GamePaused_AtGameTime:" + ConvertToTime(TotalGamePlayTime)); }
void UAnalytical::BackToMenuFromPauseEventLog() {
  LogEvent("BackToMenuFromPause_GameTime:" + ConvertToTime(TotalGamePlayTime));
}
void UAnalytical::BackToMenuFromMissionResultEventLog() {
  LogEvent("BackToMenuFromMission_GameTime:" + ConvertToTime(TotalGamePlayTime));
}
void UAnalytical::NextFromMissionResultEventLog() {
  LogEvent("NextMissionFromGameOver_GameTime" + ConvertToTime(TotalGamePlayTime));
}

void UAnalytical::Describe(OpBinder& b) {
  b.Op("LogEvent", &UAnalytical::LogEvent);
  b.Op("GameQuitLogEvent", &UAnalytical::GameQuitLogEvent);
  b.Op("OpenGarageEventLog", &UAnalytical::OpenGarageEventLog);
  b.Op("OpenShopEventLog", &UAnalytical::OpenShopEventLog);
  b.Op("MissionOrLevelStartedEventLog", &UAnalytical::MissionOrLevelStartedEventLog);
  b.Op("PauseEventLog", &UAnalytical::PauseEventLog);
  b.Op("BackToMenuFromPauseEventLog", &UAnalytical::BackToMenuFromPauseEventLog);
  b.Op("BackToMenuFromMissionResultEventLog", &UAnalytical::BackToMenuFromMissionResultEventLog);
  b.Op("NextFromMissionResultEventLog", &UAnalytical::NextFromMissionResultEventLog);
  b.Op("MissionResultEventLog", &UAnalytical::MissionResultEventLog, {"LevelScore", "IsMissionSuccessful"});
  b.Op("ItemPurchaseEventLog", &UAnalytical::ItemPurchaseEventLog, {"ItemName", "ItemPrice"});
  // ConvertToTime is static and returns a value, so it is registered through Func with a lambda,
  // unlike the member operations above.
  b.Func("ConvertToTime", [](float Seconds) { return ConvertToTime(Seconds); }, {"Seconds"});
}

void UAnalytical::Inspect(Inspector& in) { in.Field("TotalGamePlayTime", TotalGamePlayTime); }

}  // namespace hl
