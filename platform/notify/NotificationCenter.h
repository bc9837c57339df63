// Local notifications: channels and notifications scheduled on them, kept in
// the data folder so they outlive the process, and shown when they come due
// (by the calendar clock, WallClock). A notification that came due while the
// game was not running is shown at the next start; each is shown once.
// Scheduling notification `id` of a channel again replaces the earlier one.
//
// Where they are kept and how they are shown are backends: SQLite beside the
// preferences (memory without a data folder), and the desktop's notification
// service or the log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace hl {

enum class NotificationImportance { None, Min, Low, Default, High };
enum class NotificationState { Scheduled, Delivered };

// "none", "min", "low", "default", "high": for listings and readouts.
const char* NotificationImportanceName(NotificationImportance importance);

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  int64_t fireTime = 0;  // seconds since 1970-01-01 UTC
};

struct ScheduledNotification {
  std::string channelId;
  int id = 0;
  LocalNotification notification;
  NotificationState state = NotificationState::Scheduled;
};

// Keeps channels and notifications between runs. Writes return false on
// failure (logged); what is in memory stays as it was.
class NotificationStore {
 public:
  virtual ~NotificationStore() = default;
  // False when the kept ones could not be read; nothing is then written, so
  // a file that is only locked or unreadable now is not overwritten.
  virtual bool Load(std::vector<NotificationChannel>& channels, std::vector<ScheduledNotification>& scheduled) = 0;
  virtual bool Put(const NotificationChannel& channel) = 0;
  virtual bool Put(const ScheduledNotification& notification) = 0;
};

std::unique_ptr<NotificationStore> MakeMemoryNotificationStore();
std::unique_ptr<NotificationStore> MakeSqliteNotificationStore(const std::string& path);

// Shows a notification that came due.
class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;
  virtual void Show(const NotificationChannel& channel, const ScheduledNotification& notification) = 0;
};

// Writes a line to the log: headless runs, and desktops without a
// notification service.
std::unique_ptr<NotificationDisplay> MakeLogNotificationDisplay();
// The desktop's notification service over D-Bus; the log when no session
// bus is there or showing fails. Never blocks the caller.
std::unique_ptr<NotificationDisplay> MakeDesktopNotificationDisplay(const std::string& appName);

class NotificationCenter : public WorldSystem {
 public:
  // The world's notification centre, made on first use: the store is
  // "notifications.sqlite" in the data folder (memory without one), shown
  // through the log until a front end sets another display.
  static NotificationCenter& Of(World& world);

  NotificationCenter(World& world, std::unique_ptr<NotificationStore> store);
  ~NotificationCenter() override;

  void RegisterChannel(const NotificationChannel& channel);
  // False (logged) for a channel that was never registered.
  bool Schedule(const std::string& channelId, int id, const LocalNotification& notification);

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
  // Whether what changes this run is also kept for the next (false when the
  // store could not be read).
  bool persistent() const { return persistent_; }

  void SetDisplay(std::unique_ptr<NotificationDisplay> display);
  // Shows every notification that is due by the calendar clock.
  void DeliverDue();

  void OnFrame(World&) override;

 private:
  const NotificationChannel* Channel(const std::string& id) const;
  void Keep(const ScheduledNotification& n);

  World& world_;
  std::unique_ptr<NotificationStore> store_;
  std::unique_ptr<NotificationDisplay> display_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  bool persistent_ = true;
  int64_t nextDue_ = 0;  // earliest fire time of a scheduled one; 0: none
};

}  // namespace hl
