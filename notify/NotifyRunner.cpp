// Notification readouts for scenarios, and the reminder object's creation.
#include "notify/NotifyRunner.h"

#include "ads/AdsLoader.h"
#include "notify/PushNotifications.h"
#include "platform/core/GameObject.h"
#include "platform/core/Value.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {

namespace {

// Connects the reminder notifications to the app's settings, the ad object and the scenario
// runner. InstallNotifications registers two settings that are only stored;
// ApplyNotificationSettings later copies them to AdsLoader, which CreatePushNotificationsObject
// triggers when it can reach the ad object. The runner readouts then report channels and due
// times. FloorDiv serves those times: it rounds down for negative values too and needs a positive
// divisor.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One string in the same format as the setting, so both go through SplitTexts. Each text but the
// last must end with a bar, or it merges with the next one.
constexpr const char* kDefaultTexts =
    "Your partner is waiting at the kennel. Time for a patrol!|"
    "A suspicious bag was reported at the airport. Can your dog sniff it out?|"
    "A runner got away last night. Pick up the trail!|"
    "New missions are waiting for the K-9 unit.|"
    "Your dog earned a rest. Now it is ready for the next case.|"
    "The hijacker is still on board. Only your dog can stop him.|"
    "Come back and earn xp for a new dog in the garage!";

// Always returns at least one entry: an empty string gives one empty text, and "a|" gives "a" and
// an empty text.
std::vector<std::string> SplitTexts(const std::string& joined) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = joined.find('|', start);
    out.push_back(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

}  // namespace

void InstallNotifications(World& world) {
  // Made at start, so what came due while the game was away is shown now.
  NotificationCenter::Of(world);
  Application& app = world.app();
  app.RegisterSetting(
      "notifications",
      [&app](const std::string& v) {
        // Other values return false and leave the stored setting unchanged.
        if (v != "0" && v != "1") return false;
        app.SetString("notifications", v);
        return true;
      },
      "0|1: schedule the reminder notifications");
  app.RegisterSetting(
      "notification.texts",
      [&app](const std::string& v) {
        app.SetString("notification.texts", v);
        return true;
      },
      "the reminder texts, separated by |");
}

// Settings that were never stored fall back to reminders on and the built-in texts. The text list
// is replaced as a whole.
void ApplyNotificationSettings(World& world, AdsLoader& ads) {
  const Application& app = world.app();
  ads.SendNotifications = app.GetString("notifications", "1") == "1";
  ads.NotificationStrings = SplitTexts(app.GetString("notification.texts", kDefaultTexts));
}

PushNotifications* CreatePushNotificationsObject(World& world) {
  AdsLoader* ads = AdsLoader::instance();
  // The ad object is reached through a global instance, so the world check keeps one world's
  // settings out of another world's ad object.
  const bool reachable = ads && &ads->world() == &world;
  if (reachable) ApplyNotificationSettings(world, *ads);
  // The reminder object survives scene loads, so a later call must find it instead of adding a
  // second. The settings are applied before this return, so that call still refreshes them.
  if (auto* live = world.FindObjectOfType<PushNotifications>(true)) return live;
  GameObject* o = world.CreateObject("PushNotifications");
  world.DontDestroyOnLoad(o);
  auto* push = o->AddComponent<PushNotifications>();
  // Made in the same scene build as the ad object, which registers only
  // once the build's objects come alive: the switch is taken at the start.
  push->settingsAtStart = !reachable;
  return push;
}

void ExtendRunnerWithNotifications(ScenarioRunner& runner) {
  runner.AddReadouts(
      {
          {"notify.channels", "the registered channels: \"ID (NAME, IMPORTANCE)\""},
          {"notify.scheduled",
           "the notifications: \"CHANNEL#ID in H h STATE\", H whole hours from the calendar clock, "
           "STATE scheduled|delivered"},
      },
      [](ScenarioRunner& r, const std::string& target) -> std::optional<Value> {
    // An empty result marks a target that is not one of these two readouts.
    if (target != "notify.channels" && target != "notify.scheduled") return std::nullopt;
    NotificationCenter& center = NotificationCenter::Of(r.world());
    std::vector<std::string> lines;
    if (target == "notify.channels") {
      for (const NotificationChannel& c : center.channels())
        lines.push_back(c.id + " (" + c.name + ", " + NotificationImportanceName(c.importance) + ")");
      return Value(lines);
    }
    const int64_t now = WallClock::Of(r.world()).NowSeconds();
    // Hours round down: due in 5400 s prints 1 h, and 600 s overdue prints -1 h, where plain
    // division would give 0 as if it were still to come.
    for (const ScheduledNotification& n : center.scheduled())
      lines.push_back(n.channelId + "#" + std::to_string(n.id) + " in " +
                      std::to_string(FloorDiv(n.notification.fireTime - now, 3600)) + " h " +
                      (n.state == NotificationState::Delivered ? "delivered" : "scheduled"));
    return Value(lines);
  });
}

}  // namespace hl
