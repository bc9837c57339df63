// The one-time batch of seven reminder notifications, a few seconds after
// start and never again once all seven are scheduled ("NotificationsSent").
// The switch and the texts are the ad object's (SendNotifications,
// NotificationStrings); progress lines go to its debug log.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/notify/NotificationCenter.h"

namespace hl {

class PushNotifications : public Component {
  HL_COMPONENT(PushNotifications)
 public:
  static constexpr int kChannelCount = 7;
  static constexpr int kFirstHour = 36;
  static constexpr int kLastHour = 47;

  std::array<NotificationChannel, kChannelCount> channels;
  // Takes the ad object's switch and texts from the settings when it starts
  // (see CreatePushNotificationsObject).
  bool settingsAtStart = false;

  void OnStart() override;
  void IntilizeNotification();
  void RegisterChannels();
  Sequence SendNotifications();

  void Describe(OpBinder& b) override;

 private:
  static void Write(const std::string& line);
};

}  // namespace hl
