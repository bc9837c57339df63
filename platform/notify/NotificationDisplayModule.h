// The contract between the notification centre and its libnotify module
// (libhoundline-notify.so): the module's entry point hands back the maker
// of its display, which shows through `fallback` what the service refuses
// and reports trouble through `warn` (any thread).
#pragma once

#include <memory>
#include <string>

#include "platform/notify/NotificationCenter.h"

namespace hl {

using NotificationLogFn = void (*)(const std::string& text);
using MakeNotificationDisplayFn = std::unique_ptr<NotificationDisplay> (*)(
    const std::string& appName, std::unique_ptr<NotificationDisplay> fallback, NotificationLogFn warn);

inline constexpr const char* kNotifyBackendModule = "notify";
inline constexpr const char* kNotifyBackendEntry = "houndline_notify_backend";

}  // namespace hl
