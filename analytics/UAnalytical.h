// The analytics object: sends the standard game-start event when created and
// its quit event when the application quits, keeps its own play-time clock,
// and offers the game's event operations, each one custom event whose name
// is the whole composed text. The ad object sends its own events through it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hl {

class UAnalytical : public Component {
  HL_COMPONENT(UAnalytical)
 public:
  float TotalGamePlayTime = 0.0f;  // seconds since this object was created

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnApplicationQuit() override;

  void LogEvent(const std::string& Message);

  void GameQuitLogEvent();
  void OpenGarageEventLog();
  void OpenShopEventLog();
  void MissionOrLevelStartedEventLog(int MissionNumber);
  void MissionResultEventLog(int LevelScore, bool IsMissionSuccessful);
  void ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice);
  void PauseEventLog();
  void BackToMenuFromPauseEventLog();
  void BackToMenuFromMissionResultEventLog();
  void NextFromMissionResultEventLog();
  static std::string ConvertToTime(float Seconds);

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
