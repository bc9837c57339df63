// The game's ten analytics events, each one custom event named by its whole
// text. The analytics object and the ad object both offer the ten event
// operations; each forwards here with its own play-time clock, so the texts
// live in one place. The two senders' texts differ only for the garage, the
// shop and the mission start.
#pragma once

#include <string>

#include "platform/core/Operations.h"

namespace hl {

class GameEvents {
 public:
  enum class Sender { AnalyticsObject, AdObject };

  GameEvents(Sender sender, float playSeconds) : sender_(sender), playSeconds_(playSeconds) {}

  std::string GameQuit() const;
  std::string OpenGarage() const;
  std::string OpenShop() const;
  std::string MissionOrLevelStarted(int missionNumber) const;
  std::string MissionResult(int levelScore, bool isMissionSuccessful) const;
  std::string ItemPurchase(const std::string& itemName, int itemPrice) const;
  std::string Pause() const;
  std::string BackToMenuFromPause() const;
  std::string BackToMenuFromMissionResult() const;
  std::string NextFromMissionResult() const;

  // "H:M:S" without leading zeros, in single precision: 125.9 gives 0:2:5.
  static std::string ConvertToTime(float seconds);

  // Binds the ten event operations, for a class that has them all.
  template <class T>
  static void DescribeOps(OpBinder& b) {
    b.Op("GameQuitLogEvent", &T::GameQuitLogEvent);
    b.Op("OpenGarageEventLog", &T::OpenGarageEventLog);
    b.Op("OpenShopEventLog", &T::OpenShopEventLog);
    b.Op("MissionOrLevelStartedEventLog", &T::MissionOrLevelStartedEventLog);
    b.Op("PauseEventLog", &T::PauseEventLog);
    b.Op("BackToMenuFromPauseEventLog", &T::BackToMenuFromPauseEventLog);
    b.Op("BackToMenuFromMissionResultEventLog", &T::BackToMenuFromMissionResultEventLog);
    b.Op("NextFromMissionResultEventLog", &T::NextFromMissionResultEventLog);
    b.Op("MissionResultEventLog", &T::MissionResultEventLog, {"LevelScore", "IsMissionSuccessful"});
    b.Op("ItemPurchaseEventLog", &T::ItemPurchaseEventLog, {"ItemName", "ItemPrice"});
  }

 private:
  std::string Time() const { return ConvertToTime(playSeconds_); }
  bool adObject() const { return sender_ == Sender::AdObject; }

  Sender sender_;
  float playSeconds_;
};

}  // namespace hl
