// Backends over heavy libraries (sound, video, HTTP, desktop notifications,
// pictures) are built as small shared modules of ours and loaded the first
// time they are used, so a start that never needs them never maps those
// libraries. Each module exports one C entry point that hands back its
// functions.
#pragma once

#include <string>

namespace hl {

class BackendModule {
 public:
  // The entry point `symbol` of the module `name` ("video" loads
  // libhoundline-video.so), loading the module on first use; null with
  // `error` when it cannot be found or loaded. Any thread.
  static void* Entry(const std::string& name, const char* symbol, std::string* error);
  // Where modules are looked for, first match wins: $HOUNDLINE_MODULE_DIR,
  // the executable's folder, the build's module folder.
  static std::string FileName(const std::string& name);
};

}  // namespace hl
