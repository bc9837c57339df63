// A fresh data folder for a test's world, removed with it. Declare it before
// the world it serves, so the world goes first.
#pragma once

#include <string>

#include "platform/core/DataFolder.h"

namespace hl::test {

class TempDataFolder {
 public:
  TempDataFolder() : path_(MakeTempFolder("houndline-test-data-")) {}
  ~TempDataFolder() { RemoveFolder(path_); }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace hl::test
