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

// 1 shown, 0 not allowed (yet), -1 no notification API here, -2 allowed
// but nothing here can show one. A phone's browser refuses the page's own
// Notification constructor and shows notifications only through the page's
// service worker, so that is the way whenever one is active (the page keeps
// its registration); the constructor serves a page without a worker.
// clang-format off
EM_JS(int, ShowWebNotification, (const char* title, const char* body, const char* tag), {
  if (typeof Notification === "undefined") return -1;
  if (Notification.permission !== "granted") return 0;
  const text = UTF8ToString(title);
  const options = { body: UTF8ToString(body), tag: UTF8ToString(tag),
                    icon: new URL("icons/icon-192.png", location.href).href };
  const construct = () => {
    try {
      new Notification(text, options);
      return true;
    } catch (e) {
      return false;
    }
  };
  const page = Module["houndlinePage"];
  const registration = page && page.workerRegistration;
  if (registration && registration.active && registration.showNotification) {
    // Refused later (the permission taken back meanwhile, the worker gone):
    // one line, as when nothing can show it now.
    registration.showNotification(text, options).catch((e) => {
      if (construct() || Module["houndlineNotifyRefused"]) return;
      Module["houndlineNotifyRefused"] = true;
      err("notifications: the browser refused to show a due notification (" + e + ")");
    });
    return 1;
  }
  return construct() ? 1 : -2;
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
    // One line per reason: the player may allow them later, and then meet a
    // browser that still cannot show them.
    if (warned_ != shown) {
      warned_ = shown;
      Log::Info(shown == -1 ? "notifications: this browser has no notifications; due notifications go to the log"
                : shown == -2
                    ? "notifications: this browser shows notifications only through the page's service worker, "
                      "which is not running; due notifications go to the log"
                    : "notifications: not allowed by the player (yet); due notifications go to the log");
    }
    log_->Show(channel, notification);
  }

 private:
  std::unique_ptr<NotificationDisplay> log_;
  int warned_ = 1;
};

}  // namespace

std::unique_ptr<NotificationDisplay> MakeDesktopNotificationDisplay(const std::string&) {
  return std::make_unique<WebNotificationDisplay>(MakeLogNotificationDisplay());
}

}  // namespace hl
