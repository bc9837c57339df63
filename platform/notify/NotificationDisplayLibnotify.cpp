// The desktop's notification service through libnotify (D-Bus). Talking to
// the bus can take a while, so notifications are handed to one worker
// thread and the frame never waits; one the service refuses goes to the log.
// This is the only file that includes libnotify. Built as the module
// libhoundline-notify.so, loaded by NotificationDisplayLibnotifyModule.cpp
// when the desktop first asks for the display; it reaches the game's log
// only through the functions it is handed.
#include <libnotify/notify.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/notify/NotificationDisplayModule.h"

namespace hl {
namespace {

class DesktopNotificationDisplay final : public NotificationDisplay {
 public:
  DesktopNotificationDisplay(std::string appName, std::unique_ptr<NotificationDisplay> fallback,
                             NotificationLogFn warn)
      : appName_(std::move(appName)), fallback_(std::move(fallback)), warn_(warn), worker_([this] { Run(); }) {}

  ~DesktopNotificationDisplay() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }

  void Show(const NotificationChannel& channel, const ScheduledNotification& n) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({channel, n});
    }
    wake_.notify_one();
  }

 private:
  struct Item {
    NotificationChannel channel;
    ScheduledNotification notification;
  };

  void Run() {
    bool ready = notify_init(appName_.c_str());
    for (;;) {
      Item item;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;
        item = std::move(queue_.front());
        queue_.pop_front();
      }
      if (!ready || !ShowOnBus(item, warn_)) fallback_->Show(item.channel, item.notification);
    }
    if (ready) notify_uninit();
  }

  static bool ShowOnBus(const Item& item, NotificationLogFn warn) {
    const LocalNotification& n = item.notification.notification;
    NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    if (!note) return false;
    NotifyUrgency urgency = item.channel.importance == NotificationImportance::High ? NOTIFY_URGENCY_CRITICAL
                            : item.channel.importance <= NotificationImportance::Low ? NOTIFY_URGENCY_LOW
                                                                                      : NOTIFY_URGENCY_NORMAL;
    notify_notification_set_urgency(note, urgency);
    GError* error = nullptr;
    bool shown = notify_notification_show(note, &error);
    if (error) {
      warn(std::string("notification service: ") + error->message);
      g_error_free(error);
    }
    g_object_unref(G_OBJECT(note));
    return shown;
  }

  std::string appName_;
  std::unique_ptr<NotificationDisplay> fallback_;
  NotificationLogFn warn_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Item> queue_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<NotificationDisplay> MakeLibnotifyDisplay(const std::string& appName,
                                                          std::unique_ptr<NotificationDisplay> fallback,
                                                          NotificationLogFn warn) {
  return std::make_unique<DesktopNotificationDisplay>(appName, std::move(fallback), warn);
}

}  // namespace hl

// The module's one entry point (see NotificationDisplayModule.h).
extern "C" __attribute__((visibility("default"))) hl::MakeNotificationDisplayFn houndline_notify_backend() {
  return &hl::MakeLibnotifyDisplay;
}
