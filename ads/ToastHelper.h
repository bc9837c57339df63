// Short toast messages of the ad and reward controls ("No Internet
// Connection", "Sorry! No Video Available."). On a phone the toast plugin
// shows them; here the engine's toast service draws and records them.
#pragma once

#include <string>

namespace hl {

class ToastHelper {
 public:
  ToastHelper() = delete;
  // Every caller passes isLong = false (a short toast).
  static void ShowToast(const std::string& toastMsg, bool isLong);
};

}  // namespace hl
