// The notification centre: the in-memory lists with write-through to the
// store, and delivery by the calendar clock.
#include "platform/notify/NotificationCenter.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"

namespace hl {
namespace {

class MemoryNotificationStore final : public NotificationStore {
 public:
  bool Load(std::vector<NotificationChannel>&, std::vector<ScheduledNotification>&) override { return true; }
  bool Put(const NotificationChannel&) override { return true; }
  bool Put(const ScheduledNotification&) override { return true; }
};

// The store of a run that does not hold the data folder: another game is
// writing the file, so this run reads nothing from it and writes nothing.
class LockedOutNotificationStore final : public NotificationStore {
 public:
  explicit LockedOutNotificationStore(std::string folder) : folder_(std::move(folder)) {}
  bool Load(std::vector<NotificationChannel>&, std::vector<ScheduledNotification>&) override {
    Log::Error("NotificationCenter: another game holds " + folder_ + "; its notifications are left to that game");
    return false;
  }
  bool Put(const NotificationChannel&) override { return false; }
  bool Put(const ScheduledNotification&) override { return false; }

 private:
  std::string folder_;
};

class LogNotificationDisplay final : public NotificationDisplay {
 public:
  void Show(const NotificationChannel& channel, const ScheduledNotification& n) override {
    Log::Info("notification on " + channel.id + ": " + n.notification.title + ": " + n.notification.text);
  }
};

}  // namespace

const char* NotificationImportanceName(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::None: return "none";
    case NotificationImportance::Min: return "min";
    case NotificationImportance::Low: return "low";
    case NotificationImportance::Default: return "default";
    case NotificationImportance::High: return "high";
  }
  return "default";
}

std::unique_ptr<NotificationStore> MakeMemoryNotificationStore() { return std::make_unique<MemoryNotificationStore>(); }
std::unique_ptr<NotificationDisplay> MakeLogNotificationDisplay() { return std::make_unique<LogNotificationDisplay>(); }

NotificationCenter& NotificationCenter::Of(World& world) {
  if (auto* c = world.GetSystem<NotificationCenter>()) return *c;
  const std::string& folder = world.options().dataFolder;
  std::unique_ptr<NotificationStore> store;
  if (folder.empty()) {
    store = MakeMemoryNotificationStore();
  } else if (world.prefs().HeldByAnotherGame()) {
    // The folder lock is taken with the preferences and covers every store in the folder.
    store = std::make_unique<LockedOutNotificationStore>(folder);
  } else {
    store = MakeSqliteNotificationStore(folder + "/notifications.sqlite");
  }
  return *world.AddSystem(std::make_unique<NotificationCenter>(world, std::move(store)));
}

NotificationCenter::NotificationCenter(World& world, std::unique_ptr<NotificationStore> store)
    : world_(world), store_(std::move(store)), display_(MakeLogNotificationDisplay()) {
  persistent_ = store_->Load(channels_, scheduled_);
  if (!persistent_) {
    channels_.clear();
    scheduled_.clear();
    Log::Error("NotificationCenter: the kept notifications could not be read; this run keeps its own in memory only");
  }
  for (const ScheduledNotification& n : scheduled_)
    if (n.state == NotificationState::Scheduled && (nextDue_ == 0 || n.notification.fireTime < nextDue_))
      nextDue_ = std::max<int64_t>(1, n.notification.fireTime);
}

NotificationCenter::~NotificationCenter() = default;

const NotificationChannel* NotificationCenter::Channel(const std::string& id) const {
  for (const NotificationChannel& c : channels_)
    if (c.id == id) return &c;
  return nullptr;
}

void NotificationCenter::RegisterChannel(const NotificationChannel& channel) {
  // The system's settings list channels by name, in the language of now.
  NotificationChannel shown = channel;
  shown.name = Localization::Shown(world_, channel.name);
  shown.description = Localization::Shown(world_, channel.description);
  auto it = std::find_if(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end()) *it = shown;
  else channels_.push_back(shown);
  if (persistent_) store_->Put(shown);
}

void NotificationCenter::Keep(const ScheduledNotification& n) {
  if (persistent_) store_->Put(n);
}

bool NotificationCenter::Schedule(const std::string& channelId, int id, const LocalNotification& notification) {
  if (!Channel(channelId)) {
    Log::Error("NotificationCenter: no channel \"" + channelId + "\"; notification " + std::to_string(id) +
               " not scheduled");
    return false;
  }
  // The system shows it later, so it is kept in the language of now.
  ScheduledNotification entry{channelId, id, notification, NotificationState::Scheduled};
  entry.notification.text = Localization::Shown(world_, notification.text);
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                         [&](const ScheduledNotification& s) { return s.channelId == channelId && s.id == id; });
  if (it != scheduled_.end()) *it = entry;
  else scheduled_.push_back(entry);
  Keep(entry);
  if (nextDue_ == 0 || notification.fireTime < nextDue_) nextDue_ = std::max<int64_t>(1, notification.fireTime);
  return true;
}

void NotificationCenter::SetDisplay(std::unique_ptr<NotificationDisplay> display) {
  display_ = display ? std::move(display) : MakeLogNotificationDisplay();
}

void NotificationCenter::DeliverDue() {
  const int64_t now = WallClock::Of(world_).NowSeconds();
  nextDue_ = 0;
  // Oldest first, so a batch that came due while the game was away shows in
  // the order it was meant to.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    const ScheduledNotification& n = scheduled_[i];
    if (n.state != NotificationState::Scheduled) continue;
    if (n.notification.fireTime <= now) due.push_back(i);
    else if (nextDue_ == 0 || n.notification.fireTime < nextDue_) nextDue_ = n.notification.fireTime;
  }
  std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    return scheduled_[a].notification.fireTime < scheduled_[b].notification.fireTime;
  });
  for (std::size_t i : due) {
    ScheduledNotification& n = scheduled_[i];
    // Marked and kept before it is shown: a crash while showing loses one
    // showing rather than showing it twice.
    n.state = NotificationState::Delivered;
    Keep(n);
    NotificationChannel fallback{n.channelId, n.channelId, NotificationImportance::Default, ""};
    const NotificationChannel* channel = Channel(n.channelId);
    display_->Show(channel ? *channel : fallback, n);
  }
}

void NotificationCenter::OnFrame(World&) {
  if (nextDue_ != 0 && WallClock::Of(world_).NowSeconds() >= nextDue_) DeliverDue();
}

}  // namespace hl
