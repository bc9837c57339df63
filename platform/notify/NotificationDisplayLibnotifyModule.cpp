// The desktop's notification display: loads the libnotify module when the
// desktop first asks for it (interactive play only), so other runs never
// map libnotify and GLib. Without a session bus, or without the module,
// due notifications go to the log.
#include <cstdlib>

#include "platform/core/BackendModule.h"
#include "platform/core/Log.h"
#include "platform/notify/NotificationDisplayModule.h"

namespace hl {

std::unique_ptr<NotificationDisplay> MakeDesktopNotificationDisplay(const std::string& appName) {
  // Without a session bus there is no service to ask, and asking would try
  // to start one.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) {
    Log::Info("notifications: no desktop session bus; due notifications go to the log");
    return MakeLogNotificationDisplay();
  }
  std::string error;
  using EntryFn = MakeNotificationDisplayFn (*)();
  auto entry = reinterpret_cast<EntryFn>(BackendModule::Entry(kNotifyBackendModule, kNotifyBackendEntry, &error));
  MakeNotificationDisplayFn make = entry ? entry() : nullptr;
  if (!make) {
    Log::Warning("notifications: " + error + "; due notifications go to the log");
    return MakeLogNotificationDisplay();
  }
  return make(appName, MakeLogNotificationDisplay(), [](const std::string& text) { Log::Warning(text); });
}

}  // namespace hl
