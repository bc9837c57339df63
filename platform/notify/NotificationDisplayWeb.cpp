// The page's notification display, on the Web Notifications API. The
// browser grants it only after the player was asked on a tap (the page's
// settings ask; see web/), so until then, and wherever the API is missing
// or refused, a due notification goes to the log and the schedule stays as
// it is, as on a desktop without a notification service.
#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/notify/NotificationCenter.h"

namespace hl {
namespace {

// 1 shown, 0 not allowed (yet), -1 no notification API here.
// clang-format off
EM_JS(int, ShowWebNotification, (const char* title, const char* body, const char* tag), {
  if (typeof Notification === "undefined") return -1;
  if (Notification.permission !== "granted") return 0;
  try {
    new Notification(UTF8ToString(title), { body: UTF8ToString(body), tag: UTF8ToString(tag) });
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

class WebNotificationDisplay : public NotificationDisplay {
 public:
  explicit WebNotificationDisplay(std::unique_ptr<NotificationDisplay> log) : log_(std::move(log)) {}

  void Show(const NotificationChannel& channel, const ScheduledNotification& notification) override {
    const std::string tag = channel.id + ":" + std::to_string(notification.id);
    int shown = ShowWebNotification(notification.notification.title.c_str(), notification.notification.text.c_str(),
                                    tag.c_str());
    if (shown == 1) return;
    if (!warned_) {
      warned_ = true;
      Log::Info(shown < 0 ? "notifications: this browser has no notifications; due notifications go to the log"
                          : "notifications: not allowed by the player (yet); due notifications go to the log");
    }
    log_->Show(channel, notification);
  }

 private:
  std::unique_ptr<NotificationDisplay> log_;
  bool warned_ = false;
};

}  // namespace

std::unique_ptr<NotificationDisplay> MakeDesktopNotificationDisplay(const std::string&) {
  return std::make_unique<WebNotificationDisplay>(MakeLogNotificationDisplay());
}

}  // namespace hl
