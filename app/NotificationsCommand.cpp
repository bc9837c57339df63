// Reads the data folder's notification store through the notification
// centre, as the game would, and prints it.
#include "app/NotificationsCommand.h"

#include <ctime>
#include <filesystem>
#include <ostream>

#include "platform/core/World.h"
#include "platform/notify/NotificationCenter.h"

namespace hl {

namespace {

std::string LocalTime(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time that cannot be broken down into local fields is printed as its plain count of seconds,
  // so the entry still appears in the list.
  if (!localtime_r(&t, &tm)) return std::to_string(seconds);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M %Z", &tm);
  return text;
}

}  // namespace

int ListNotifications(const std::string& dataFolder, std::ostream& out, std::ostream& err) {
  // Listing never creates a store where the game has made none.
  if (!std::filesystem::exists(dataFolder + "/notifications.sqlite")) {
    // A missing store counts as an empty list, not an error: the message goes to out and the
    // result is 0.
    out << "no notifications in " << dataFolder << "\n";
    return 0;
  }
  WorldOptions options;
  options.dataFolder = dataFolder;
  World world(options);
  NotificationCenter& center = NotificationCenter::Of(world);
  // This is checked before anything is printed, so a store that cannot be read gives one line on
  // err and status 1, with nothing in out.
  if (!center.persistent()) {
    err << "houndline notifications: cannot read the notifications in " << dataFolder << "\n";
    return 1;
  }
  for (const NotificationChannel& c : center.channels())
    out << "channel " << c.id << " \"" << c.name << "\" " << NotificationImportanceName(c.importance) << ": " << c.description
        << "\n";
  // Delivered is the one state told apart here; a notification in any other state prints as
  // "scheduled".
  for (const ScheduledNotification& n : center.scheduled())
    out << "notification " << n.channelId << "#" << n.id << " at " << LocalTime(n.notification.fireTime) << " "
        << (n.state == NotificationState::Delivered ? "delivered" : "scheduled") << ": " << n.notification.title
        << ": " << n.notification.text << "\n";
  return 0;
}

}  // namespace hl
