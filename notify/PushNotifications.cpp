// The reminder batch: 3 s after start the channels are filled, 2 s later
// registered, then one notification a second, each due a random whole
// number of hours (36 to 47) ahead. Scheduling notification i again (a
// start that ended mid-batch) replaces the earlier one with the same id.
#include "notify/PushNotifications.h"

#include "ads/AdsLoader.h"
#include "notify/NotifyRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "state/PreferenceKeys.h"

namespace hl {

// The ad object is looked up anew for each line, so a line written while none is alive is dropped
// and the batch goes on without it.
void PushNotifications::Write(const std::string& line) {
  if (AdsLoader* ads = AdsLoader::instance()) ads->Log(line);
}

void PushNotifications::OnStart() {
  // Only an ad object of this same world takes the settings. This comes before the Schedule call
  // so that SendNotifications and NotificationStrings are set when they are read 3 s later.
  if (settingsAtStart) {
    if (AdsLoader* ads = AdsLoader::instance(); ads && &ads->world() == &world()) ApplyNotificationSettings(world(), *ads);
  }
  Schedule("IntilizeNotification", 3.0);
}

void PushNotifications::IntilizeNotification() {
  AdsLoader* ads = AdsLoader::instance();
  if (!ads) {
    Logger().Error("no AdsLoader; notifications are not scheduled");
    return;
  }
  if (!ads->SendNotifications) return;
  const std::string reminder =
      "<color=red>Local Notification:</color> Make sure you have entered strings in AdsLoader NotificationStrings";
  Log::Info(reminder);
  ads->Log(reminder);
  // The flag is written only at the very end of SendNotifications, so 0 also covers a batch that
  // was cut short; that one starts over from notification 0.
  if (PreferenceKeys::NotificationsSent.Read(world().prefs()) != 0) return;
  ads->Log("Creating Channels....");
  for (int i = 0; i < kChannelCount; ++i) {
    NotificationChannel& c = channels[static_cast<std::size_t>(i)];
    // SendNotifications builds the same "channel_" + number id to address the channel, so the two
    // must change together.
    c.id = "channel_" + std::to_string(i);
    c.name = "Default Channel";
    c.importance = NotificationImportance::High;
    c.description = "Generic notifications";
    ads->Log("Channels" + std::to_string(i) + " - " + c.id + " created.");
  }
  Schedule("RegisterChannels", 2.0);
}

void PushNotifications::RegisterChannels() {
  Write("Registering Channels ");
  NotificationCenter& center = NotificationCenter::Of(world());
  for (const NotificationChannel& c : channels) {
    center.RegisterChannel(c);
    Write("Registered Channel " + c.id);
  }
  StartSequence("SendNotifications");
}

// Each turn waits first: with 3 s and 2 s already gone, notification 0 goes out about 6 s after
// start and notification 6 at about 12 s.
Sequence PushNotifications::SendNotifications() {
  for (int i = 0; i < kChannelCount; ++i) {
    co_await WaitSeconds{1.0};
    // Looked up again after every wait, since the ad object may have gone meanwhile. With five
    // texts, notifications 0 to 4 are scheduled and i = 5 ends the batch before the flag is
    // written.
    AdsLoader* ads = AdsLoader::instance();
    if (!ads || i >= static_cast<int>(ads->NotificationStrings.size())) {
      // The rest of the batch has no texts; it is tried again next start.
      Logger().Error("AdsLoader NotificationStrings has no text for notification " +
                 std::to_string(i) + "; the batch stops here");
      co_return;
    }
    LocalNotification n;
    n.title = world().app().productName();
    n.text = ads->NotificationStrings[static_cast<std::size_t>(i)];
    n.largeIcon = "icon_0";
    n.smallIcon = "icon_1";
    // The upper bound is exclusive, hence the + 1 that lets 47 come up. A draw of 40 makes the
    // notification due 144000 s from now; each draw is separate, so notifications need not fire in
    // the order of i.
    const int hours = world().random().Range(kFirstHour, kLastHour + 1);
    n.fireTime = WallClock::Of(world()).NowSeconds() + static_cast<int64_t>(hours) * 3600;
    NotificationCenter::Of(world()).Schedule("channel_" + std::to_string(i), i, n);
    Write("Notification sent: " + std::to_string(i));
  }
  PreferenceKeys::NotificationsSent.Write(world().prefs(), 1);
  world().prefs().Save();
}

// Schedule and StartSequence find their targets by these strings, so a renamed method needs the
// same name here and at the call.
void PushNotifications::Describe(OpBinder& b) {
  b.Op("IntilizeNotification", &PushNotifications::IntilizeNotification);
  b.Op("RegisterChannels", &PushNotifications::RegisterChannels);
  b.Seq("SendNotifications", &PushNotifications::SendNotifications);
}

}  // namespace hl
