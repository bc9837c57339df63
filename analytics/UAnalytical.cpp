// Analytics events with the game-play time in "H:M:S".
#include "analytics/UAnalytical.h"

#include "analytics/GameEvents.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/AnalyticsEvents.h"
#include "state/ConsentState.h"

namespace hl {

void UAnalytical::OnCreate() {
  // A copy that arrives with a later scene's ad object goes away with it and
  // must not count a second game start.
  if (gameObject()->destroyed()) return;
  ConsentState::Apply(world());
  AnalyticsEvents::Of(world()).GameStart();
}

void UAnalytical::OnLateUpdate() { TotalGamePlayTime += static_cast<float>(world().time().delta()); }

void UAnalytical::OnApplicationQuit() { GameQuitLogEvent(); }

void UAnalytical::LogEvent(const std::string& Message) { AnalyticsEvents::Of(world()).CustomEvent(Message); }

std::string UAnalytical::ConvertToTime(float Seconds) { return GameEvents::ConvertToTime(Seconds); }

GameEvents UAnalytical::Events() const { return {GameEvents::Sender::AnalyticsObject, TotalGamePlayTime}; }

void UAnalytical::GameQuitLogEvent() { LogEvent(Events().GameQuit()); }
void UAnalytical::OpenGarageEventLog() { LogEvent(Events().OpenGarage()); }
void UAnalytical::OpenShopEventLog() { LogEvent(Events().OpenShop()); }
void UAnalytical::MissionOrLevelStartedEventLog(int MissionNumber) {
  LogEvent(Events().MissionOrLevelStarted(MissionNumber));
}
void UAnalytical::MissionResultEventLog(int LevelScore, bool IsMissionSuccessful) {
  LogEvent(Events().MissionResult(LevelScore, IsMissionSuccessful));
}
void UAnalytical::ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice) {
  LogEvent(Events().ItemPurchase(ItemName, ItemPrice));
}
void UAnalytical::PauseEventLog() { LogEvent(Events().Pause()); }
void UAnalytical::BackToMenuFromPauseEventLog() { LogEvent(Events().BackToMenuFromPause()); }
void UAnalytical::BackToMenuFromMissionResultEventLog() { LogEvent(Events().BackToMenuFromMissionResult()); }
void UAnalytical::NextFromMissionResultEventLog() { LogEvent(Events().NextFromMissionResult()); }

void UAnalytical::Describe(OpBinder& b) {
  b.Op("LogEvent", &UAnalytical::LogEvent);
  GameEvents::DescribeOps<UAnalytical>(b);
  b.Func("ConvertToTime", [](float Seconds) { return ConvertToTime(Seconds); }, {"Seconds"});
}

void UAnalytical::Inspect(Inspector& in) { in.Field("TotalGamePlayTime", TotalGamePlayTime); }

}  // namespace hl
